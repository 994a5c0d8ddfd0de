#pragma once
// A JSON document as our own tree: what JsonCodec parses text into and writes text from, so that game
// code never sees the parser's types. A number keeps the kind the text gave it (a whole number with no
// minus sign, a negative whole number, any other number), so that a reader can refuse 2.5 for an int.
// An object's members are kept sorted by key with one member per key (a key given twice keeps its last
// value), which is also the order they are written in.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace platform {

class JsonValue {
public:
    enum class Kind { kNull, kBoolean, kInteger, kUnsigned, kFloat, kString, kArray, kObject };
    using Array = std::vector<JsonValue>;
    using Member = std::pair<std::string, JsonValue>;
    using Object = std::vector<Member>;  ///< sorted by key, keys unique

    /// null.
    JsonValue() = default;
    static JsonValue Boolean(bool value) { return JsonValue(std::in_place_type<bool>, value); }
    /// A negative whole number (the parser gives one without a minus sign as Unsigned).
    static JsonValue Integer(std::int64_t value) {
        return JsonValue(std::in_place_type<std::int64_t>, value);
    }
    static JsonValue Unsigned(std::uint64_t value) {
        return JsonValue(std::in_place_type<std::uint64_t>, value);
    }
    static JsonValue Float(double value) { return JsonValue(std::in_place_type<double>, value); }
    static JsonValue String(std::string value) {
        return JsonValue(std::in_place_type<std::string>, std::move(value));
    }
    static JsonValue MakeArray(Array elements = {}) {
        return JsonValue(std::in_place_type<Array>, std::move(elements));
    }
    /// Sorts `members` by key; of members with the same key, the last one stays.
    static JsonValue MakeObject(Object members = {});

    JsonValue(const JsonValue&) = default;
    JsonValue(JsonValue&&) noexcept = default;
    JsonValue& operator=(const JsonValue&) = default;
    JsonValue& operator=(JsonValue&&) noexcept = default;
    /// Takes nested arrays and objects apart one level at a time: text nested a million levels deep
    /// must not cost a million stack frames.
    ~JsonValue() {
        if (HasChildren()) ReleaseChildren();
    }

    Kind kind() const { return static_cast<Kind>(value_.index()); }
    bool IsNull() const { return kind() == Kind::kNull; }
    bool IsNumber() const {
        return kind() == Kind::kInteger || kind() == Kind::kUnsigned || kind() == Kind::kFloat;
    }
    /// "null", "boolean", "number", "string", "array" or "object": the words type errors use.
    const char* TypeName() const;

    // Each of these is the value when it is of that kind, else nullptr.
    const bool* IfBoolean() const { return std::get_if<bool>(&value_); }
    const std::int64_t* IfInteger() const { return std::get_if<std::int64_t>(&value_); }
    const std::uint64_t* IfUnsigned() const { return std::get_if<std::uint64_t>(&value_); }
    const double* IfFloat() const { return std::get_if<double>(&value_); }
    const std::string* IfString() const { return std::get_if<std::string>(&value_); }
    const Array* IfArray() const { return std::get_if<Array>(&value_); }
    const Object* IfObject() const { return std::get_if<Object>(&value_); }

    /// A number of any kind as a double; 0 for a value that is not a number.
    double NumberAsDouble() const;
    /// The member `key` of an object; nullptr when there is none or this is not an object.
    const JsonValue* Find(std::string_view key) const;

    /// Same kind and same value, members and elements compared in turn (1 and 1.0 differ).
    bool operator==(const JsonValue& other) const;

private:
    using Value =
        std::variant<std::monostate, bool, std::int64_t, std::uint64_t, double, std::string, Array, Object>;

    template <typename T, typename Arg>
    JsonValue(std::in_place_type_t<T> kind, Arg&& value) : value_(kind, std::forward<Arg>(value)) {}

    bool HasChildren() const {
        if (const Array* elements = IfArray()) return !elements->empty();
        if (const Object* members = IfObject()) return !members->empty();
        return false;
    }
    void ReleaseChildren() noexcept;

    Value value_;
};

}  // namespace platform
