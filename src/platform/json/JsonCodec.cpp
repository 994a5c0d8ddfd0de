#include "platform/json/JsonCodec.h"

#include "platform/log/Log.h"

namespace platform {
namespace {

/// nlohmann's messages open with "[json.exception.type_error.302] "; the reader wants what follows.
std::string_view WithoutExceptionId(std::string_view message) {
    if (!message.starts_with("[json.exception.")) return message;
    const std::size_t end = message.find("] ");
    return end == std::string_view::npos ? message : message.substr(end + 2);
}

/// With parent links on, nlohmann puts the key path first in parentheses: "(/trains/2) type must be...".
std::string WithPlace(std::string_view message) {
    if (message.starts_with("(")) {
        const std::size_t end = message.find(") ");
        if (end != std::string_view::npos) {
            return "at " + std::string(message.substr(1, end - 1)) + ": " +
                   std::string(message.substr(end + 2));
        }
    }
    return "at the top level: " + std::string(message);
}

}  // namespace

JsonResult<nlohmann::json> JsonCodec::Parse(std::string_view text) {
    // The library stops reading at a NUL byte, so "[]\0anything" would read as "[]"; JSON text has no
    // place for a raw NUL.
    if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos)
        return JsonResult<nlohmann::json>::Failure("at byte " + std::to_string(nul + 1) +
                                                   ": syntax error - a NUL byte in the text");
    try {
        return JsonResult<nlohmann::json>::Success(nlohmann::json::parse(text));
    } catch (const nlohmann::json::parse_error& error) {
        return JsonResult<nlohmann::json>::Failure("at byte " + std::to_string(error.byte) + ": " +
                                                   std::string(WithoutExceptionId(error.what())));
    } catch (const std::exception& error) {
        return JsonResult<nlohmann::json>::Failure(Describe(error));
    }
}

std::string JsonCodec::Describe(const std::exception& error) {
    if (dynamic_cast<const nlohmann::json::exception*>(&error) == nullptr) return error.what();
    return WithPlace(WithoutExceptionId(error.what()));
}

std::string JsonCodec::Dump(const nlohmann::json& document) {
    return document.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string JsonCodec::WriteFailed(const std::exception& error) {
    Log::Error("JSON write failed: {}", Describe(error));
    return {};
}

}  // namespace platform
