#pragma once
// Reads and writes plain records as JSON text. A record lists its fields once with PLATFORM_JSON_RECORD;
// reading keeps the record's own defaults for keys the text leaves out and ignores keys it does not know,
// so files written by an older or newer build still load. Nothing here throws.
//
// The text is parsed into our own tree (JsonValue) and records are read from the tree by the templates
// below; the parser itself stays inside JsonCodec.cpp.
//
// Number fields take only a number they can hold: an int a JSON integer within the 32-bit range, a float
// a finite number within the float range (a plain cast would read 2.5 as 2, and 1e10 as whatever the
// undefined conversion gives); anything else is a type error naming the key path.

#include <array>
#include <concepts>
#include <cstddef>
#include <exception>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/json/JsonResult.h"
#include "platform/json/JsonValue.h"

namespace platform {

/// Why a value did not read: what is wrong, and where, as the key path ("/trains/2/pieces") from the
/// value the read began at to the value at fault.
class JsonReadError {
public:
    /// Records what is wrong with the value being read. Returns false, for `return error.Refuse(...)`.
    bool Refuse(std::string what);
    /// "type must be <expected>, but is <the value's type>".
    bool RefuseType(const char* expected, const JsonValue& value);
    /// Puts the member `key` (or the element `index`) of the value being read in front of the path, as
    /// the read of that member returns with the fault. Returns false.
    bool Inside(std::string_view key);
    bool Inside(std::size_t index);

    /// "at /trains/2/pieces: <what>", or "at the top level: <what>" when the value read first is at fault.
    std::string Describe() const;

private:
    std::string path_;
    std::string what_;
};

/// A record that PLATFORM_JSON_RECORD declared: its reader and writer are found next to it.
template <typename T>
concept JsonRecord = requires(const JsonValue& json, T& record, JsonReadError& error) {
    { ReadJsonRecord(json, record, error) } -> std::same_as<bool>;
    { WriteJsonRecord(std::as_const(record)) } -> std::same_as<JsonValue>;
};

/// How a field of type T is read from a JsonValue and written to one. Read is always handed a
/// value-initialised T, so a nested record's missing keys keep that record type's own defaults.
template <typename T>
struct JsonField {
    static_assert(
        JsonRecord<T>,
        "a JSON field is an int, float, double, bool, std::string, a record declared with "
        "PLATFORM_JSON_RECORD, or a std::vector, std::array or std::map<std::string, ...> of those");
    static bool Read(const JsonValue& json, T& record, JsonReadError& error) {
        return ReadJsonRecord(json, record, error);
    }
    static JsonValue Write(const T& record) { return WriteJsonRecord(record); }
};

template <>
struct JsonField<int> {
    static bool Read(const JsonValue& json, int& value, JsonReadError& error);
    static JsonValue Write(int value) { return JsonValue::Integer(value); }
};
template <>
struct JsonField<float> {
    static bool Read(const JsonValue& json, float& value, JsonReadError& error);
    static JsonValue Write(float value) { return JsonValue::Float(static_cast<double>(value)); }
};
template <>
struct JsonField<double> {
    static bool Read(const JsonValue& json, double& value, JsonReadError& error);
    static JsonValue Write(double value) { return JsonValue::Float(value); }
};
template <>
struct JsonField<bool> {
    static bool Read(const JsonValue& json, bool& value, JsonReadError& error);
    static JsonValue Write(bool value) { return JsonValue::Boolean(value); }
};
template <>
struct JsonField<std::string> {
    static bool Read(const JsonValue& json, std::string& value, JsonReadError& error);
    static JsonValue Write(const std::string& value) { return JsonValue::String(value); }
};

template <typename T>
struct JsonField<std::vector<T>> {
    static bool Read(const JsonValue& json, std::vector<T>& values, JsonReadError& error) {
        const JsonValue::Array* elements = json.IfArray();
        if (elements == nullptr) return error.RefuseType("array", json);
        values.reserve(elements->size());
        for (std::size_t i = 0; i < elements->size(); ++i) {
            T value{};
            if (!JsonField<T>::Read((*elements)[i], value, error)) return error.Inside(i);
            values.push_back(std::move(value));
        }
        return true;
    }
    static JsonValue Write(const std::vector<T>& values) {
        JsonValue::Array elements;
        elements.reserve(values.size());
        for (const T& value : values) elements.push_back(JsonField<T>::Write(value));
        return JsonValue::MakeArray(std::move(elements));
    }
};

/// Takes the first N elements of an array; a shorter array is an error, the elements of a longer one
/// past N are not read.
template <typename T, std::size_t N>
struct JsonField<std::array<T, N>> {
    static bool Read(const JsonValue& json, std::array<T, N>& values, JsonReadError& error) {
        const JsonValue::Array* elements = json.IfArray();
        if (elements == nullptr) return error.RefuseType("array", json);
        for (std::size_t i = 0; i < N; ++i) {
            if (i >= elements->size())
                return error.Refuse("array index " + std::to_string(i) + " is out of range");
            if (!JsonField<T>::Read((*elements)[i], values[i], error)) return error.Inside(i);
        }
        return true;
    }
    static JsonValue Write(const std::array<T, N>& values) {
        JsonValue::Array elements;
        elements.reserve(N);
        for (const T& value : values) elements.push_back(JsonField<T>::Write(value));
        return JsonValue::MakeArray(std::move(elements));
    }
};

template <typename T>
struct JsonField<std::map<std::string, T>> {
    static bool Read(const JsonValue& json, std::map<std::string, T>& values, JsonReadError& error) {
        const JsonValue::Object* members = json.IfObject();
        if (members == nullptr) return error.RefuseType("object", json);
        for (const auto& [key, member] : *members) {
            T value{};
            if (!JsonField<T>::Read(member, value, error)) return error.Inside(key);
            values.emplace_hint(values.end(), key, std::move(value));
        }
        return true;
    }
    static JsonValue Write(const std::map<std::string, T>& values) {
        JsonValue::Object members;
        members.reserve(values.size());
        for (const auto& [key, value] : values) members.emplace_back(key, JsonField<T>::Write(value));
        return JsonValue::MakeObject(std::move(members));
    }
};

/// What PLATFORM_JSON_RECORD's reader reads each field with.
class JsonRecordReader {
public:
    JsonRecordReader(const JsonValue& json, JsonReadError& error) : json_(json), error_(error) {}

    /// False, with the error, when the value is not an object.
    bool IsObject() const;
    /// Reads member `key` into `field`; a missing member leaves the field as it is.
    template <std::size_t N, typename T>
    bool Field(const char (&key)[N], T& field) const {
        const std::string_view name(key, N - 1);
        const JsonValue* member = json_.Find(name);
        if (member == nullptr) return true;
        T value{};
        if (!JsonField<T>::Read(*member, value, error_)) return error_.Inside(name);
        field = std::move(value);
        return true;
    }

private:
    const JsonValue& json_;
    JsonReadError& error_;
};

/// What PLATFORM_JSON_RECORD's writer writes each field with.
class JsonRecordWriter {
public:
    template <typename T>
    void Field(std::string_view key, const T& field) {
        members_.emplace_back(std::string(key), JsonField<T>::Write(field));
    }
    JsonValue Done() { return JsonValue::MakeObject(std::move(members_)); }

private:
    JsonValue::Object members_;
};

class JsonCodec {
public:
    /// Parses `text` (UTF-8) into a T. The error text names the place: the byte offset and line and
    /// column for malformed text, the key path for a value of the wrong type. Any thread.
    template <typename T>
    static JsonResult<T> Read(std::string_view text);

    /// The record as compact JSON text, members sorted by key. Invalid UTF-8 in strings is written as
    /// U+FFFD. Gives an empty text (and logs why) only if the record's own conversion fails. Any thread.
    template <typename T>
    static std::string Write(const T& record);

    /// `text` as a tree; false, with the error text Read would give, when it is not JSON. Any thread.
    static bool Parse(std::string_view text, JsonValue& document, std::string& error);

private:
    static std::string Dump(const JsonValue& document);
    static std::string WriteFailed(const std::exception& error);
};

template <typename T>
JsonResult<T> JsonCodec::Read(std::string_view text) {
    JsonValue document;
    std::string failure;
    if (!Parse(text, document, failure)) return JsonResult<T>::Failure(std::move(failure));
    try {
        T record{};
        JsonReadError error;
        if (!JsonField<T>::Read(document, record, error)) return JsonResult<T>::Failure(error.Describe());
        return JsonResult<T>::Success(std::move(record));
    } catch (const std::exception& error) {  // out of memory
        return JsonResult<T>::Failure(error.what());
    }
}

template <typename T>
std::string JsonCodec::Write(const T& record) {
    try {
        return Dump(JsonField<T>::Write(record));
    } catch (const std::exception& error) {
        return WriteFailed(error);
    }
}

}  // namespace platform

// PLATFORM_JSON_FOR_EACH(macro, a, b, c) gives macro(a) macro(b) macro(c), for up to 64 arguments: each
// rescan of PLATFORM_JSON_EXPAND takes one argument further.
#define PLATFORM_JSON_PARENS ()
#define PLATFORM_JSON_EXPAND(...) \
    PLATFORM_JSON_EXPAND16(       \
        PLATFORM_JSON_EXPAND16(PLATFORM_JSON_EXPAND16(PLATFORM_JSON_EXPAND16(__VA_ARGS__))))
#define PLATFORM_JSON_EXPAND16(...) \
    PLATFORM_JSON_EXPAND4(PLATFORM_JSON_EXPAND4(PLATFORM_JSON_EXPAND4(PLATFORM_JSON_EXPAND4(__VA_ARGS__))))
#define PLATFORM_JSON_EXPAND4(...) \
    PLATFORM_JSON_EXPAND1(PLATFORM_JSON_EXPAND1(PLATFORM_JSON_EXPAND1(PLATFORM_JSON_EXPAND1(__VA_ARGS__))))
#define PLATFORM_JSON_EXPAND1(...) __VA_ARGS__
#define PLATFORM_JSON_FOR_EACH(macro, ...) \
    __VA_OPT__(PLATFORM_JSON_EXPAND(PLATFORM_JSON_FOR_EACH_NEXT(macro, __VA_ARGS__)))
#define PLATFORM_JSON_FOR_EACH_NEXT(macro, first, ...) \
    macro(first) __VA_OPT__(PLATFORM_JSON_FOR_EACH_AGAIN PLATFORM_JSON_PARENS(macro, __VA_ARGS__))
#define PLATFORM_JSON_FOR_EACH_AGAIN() PLATFORM_JSON_FOR_EACH_NEXT

#define PLATFORM_JSON_READ_FIELD(field) &&platformJsonReader.Field(#field, platformJsonRecord.field)
#define PLATFORM_JSON_WRITE_FIELD(field) platformJsonWriter.Field(#field, platformJsonRecord.field);

/// Declares a record's fields for JsonCodec, at namespace scope next to the record:
/// `PLATFORM_JSON_RECORD(StageFile, trains, rush)`, up to 64 fields; the JSON keys are the field names.
/// The record must be default-constructible; its default member values are what a missing key reads
/// as. Fields may be any type JsonField knows (see there). Reading a value that is not an object is an
/// error.
#define PLATFORM_JSON_RECORD(Type, ...)                                                                     \
    inline bool ReadJsonRecord(const ::platform::JsonValue& platformJson, Type& platformJsonRecord,         \
                               ::platform::JsonReadError& platformJsonError) {                              \
        const ::platform::JsonRecordReader platformJsonReader(platformJson, platformJsonError);             \
        return platformJsonReader.IsObject() PLATFORM_JSON_FOR_EACH(PLATFORM_JSON_READ_FIELD, __VA_ARGS__); \
    }                                                                                                       \
    inline ::platform::JsonValue WriteJsonRecord(const Type& platformJsonRecord) {                          \
        ::platform::JsonRecordWriter platformJsonWriter;                                                    \
        PLATFORM_JSON_FOR_EACH(PLATFORM_JSON_WRITE_FIELD, __VA_ARGS__)                                      \
        return platformJsonWriter.Done();                                                                   \
    }
