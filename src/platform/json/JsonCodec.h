#pragma once
// Reads and writes plain records as JSON text. A record lists its fields once with PLATFORM_JSON_RECORD;
// reading keeps the record's own defaults for keys the text leaves out and ignores keys it does not know,
// so files written by an older or newer build still load. Nothing here throws.

// Type errors name the key path ("/trains/2/pieces") only when the library keeps parent links, and the
// setting changes the library's types, so every file must see the same one: include this header before
// any other that pulls in nlohmann/json.
#ifndef JSON_DIAGNOSTICS
#define JSON_DIAGNOSTICS 1
#endif
#include <nlohmann/json.hpp>
static_assert(JSON_DIAGNOSTICS, "include platform/json/JsonCodec.h before nlohmann/json.hpp");

#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>
#include <string>
#include <string_view>

#include "platform/json/JsonResult.h"

// The library would turn any JSON number into an int or a float with a plain cast: 2.5 would read as 2
// and 1e10 as whatever the cast gives (undefined behaviour). Every int and float field read through this
// header takes only a number it can hold: a JSON integer within the 32-bit range for an int, a finite
// number within the float range for a float; anything else is a type error naming the key path.
NLOHMANN_JSON_NAMESPACE_BEGIN
template <>
struct adl_serializer<int, void> {
    template <typename BasicJsonType>
    static void from_json(const BasicJsonType& json, int& value) {
        if (json.is_number_unsigned()) {
            const auto number = json.template get_ref<const typename BasicJsonType::number_unsigned_t&>();
            if (number > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
                Refuse(json, std::to_string(number) + " is outside the 32-bit integer range");
            value = static_cast<int>(number);
        } else if (json.is_number_integer()) {
            const auto number = json.template get_ref<const typename BasicJsonType::number_integer_t&>();
            if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
                Refuse(json, std::to_string(number) + " is outside the 32-bit integer range");
            value = static_cast<int>(number);
        } else if (json.is_number_float()) {
            Refuse(json, "type must be a whole number, but is " + json.dump());
        } else {
            Refuse(json, std::string("type must be number, but is ") + json.type_name());
        }
    }
    template <typename BasicJsonType>
    static void to_json(BasicJsonType& json, int value) {
        json = static_cast<typename BasicJsonType::number_integer_t>(value);
    }

    template <typename BasicJsonType>
    [[noreturn]] static void Refuse(const BasicJsonType& json, const std::string& what) {
        throw detail::type_error::create(302, what, &json);
    }
};

template <>
struct adl_serializer<float, void> {
    template <typename BasicJsonType>
    static void from_json(const BasicJsonType& json, float& value) {
        if (!json.is_number())
            adl_serializer<int>::Refuse(json, std::string("type must be number, but is ") + json.type_name());
        const double number = json.template get<double>();
        if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max())
            adl_serializer<int>::Refuse(json, json.dump() + " is outside the range of a float");
        value = static_cast<float>(number);
    }
    template <typename BasicJsonType>
    static void to_json(BasicJsonType& json, float value) {
        json = static_cast<typename BasicJsonType::number_float_t>(value);
    }
};
NLOHMANN_JSON_NAMESPACE_END

/// Declares a record's fields for JsonCodec, at namespace scope next to the record:
/// `PLATFORM_JSON_RECORD(StageFile, trains, rush)`. The record must be default-constructible; its
/// default member values are what a missing key reads as. Fields may be numbers, bools, strings,
/// other records, and std::vector / std::array / std::map of those.
#define PLATFORM_JSON_RECORD(Type, ...) NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Type, __VA_ARGS__)

namespace platform {

class JsonCodec {
public:
    /// Parses `text` (UTF-8) into a T. The error text names the place: the byte offset and line and
    /// column for malformed text, the key path for a value of the wrong type. Any thread.
    template <typename T>
    static JsonResult<T> Read(std::string_view text);

    /// The record as compact JSON text. Invalid UTF-8 in strings is written as U+FFFD. Gives an empty
    /// text (and logs why) only if the record's own conversion fails. Any thread.
    template <typename T>
    static std::string Write(const T& record);

private:
    static JsonResult<nlohmann::json> Parse(std::string_view text);
    static std::string Describe(const std::exception& error);
    static std::string Dump(const nlohmann::json& document);
    static std::string WriteFailed(const std::exception& error);
};

template <typename T>
JsonResult<T> JsonCodec::Read(std::string_view text) {
    const JsonResult<nlohmann::json> document = Parse(text);
    if (!document.ok()) return JsonResult<T>::Failure(document.error());
    try {
        return JsonResult<T>::Success(document.value().template get<T>());
    } catch (const std::exception& error) {
        return JsonResult<T>::Failure(Describe(error));
    }
}

template <typename T>
std::string JsonCodec::Write(const T& record) {
    try {
        return Dump(nlohmann::json(record));
    } catch (const std::exception& error) {
        return WriteFailed(error);
    }
}

}  // namespace platform
