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

#include <exception>
#include <string>
#include <string_view>

#include "platform/json/JsonResult.h"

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
