#pragma once
// Turns a stage file's text into its records and back. The files are bare JSON arrays; the reader works
// on the wrapped text {"Stage": <array>} (see Wrap), as the stage data holder builds it. Stateless; any
// thread; nothing here throws.

#include <string>
#include <string_view>
#include <vector>

#include "platform/json/JsonCodec.h"
#include "stages/Wrapper.h"

namespace game {

class JsonParser {
public:
    /// The text the records are read from: {"Stage":<fileText>}.
    static std::string Wrap(std::string_view fileText) {
        return std::string(kPrefix) + std::string(fileText) + "}";
    }
    /// The file text inside a wrapped text; the text itself when it is not wrapped.
    static std::string_view Unwrap(std::string_view wrapped);
    /// Length of what Wrap puts before the file text, for turning places in the wrapped text into places
    /// in the file.
    static constexpr std::size_t kPrefixLength = 9;

    /// The records of the wrapped text, or the reason it is not an array of T (an error naming the byte
    /// offset or the key path "/Stage/3/piece"); missing keys keep the record's defaults.
    template <typename T>
    static platform::JsonResult<std::vector<T>> Read(std::string_view json);
    /// The records of the wrapped text; an empty list when it cannot be read (use Read to learn why).
    template <typename T>
    static std::vector<T> FromJson(std::string_view json) {
        return Read<T>(json).value();
    }
    /// {"Stage":[...]} for the records, compact or indented by four spaces.
    template <typename T>
    static std::string ToJson(const std::vector<T>& array, bool prettyPrint = false) {
        const std::string compact = platform::JsonCodec::Write(Wrapper<T>{array});
        return prettyPrint ? Indent(compact) : compact;
    }

    /// Lays compact JSON text out one value per line, four spaces per level; empty arrays and objects stay
    /// on one line and texts inside strings are kept as they are. Any text is laid out, valid JSON or not.
    static std::string Indent(std::string_view compact);

private:
    static constexpr std::string_view kPrefix = "{\"Stage\":";
    static_assert(kPrefix.size() == kPrefixLength);
};

/// Walks JSON text from `from`, calling `visit(index, c, quoted)` for each character; `quoted` is true for
/// the characters of a string literal, its quotes included, so that brackets and commas inside strings are
/// told apart from the text's own. Stops where `visit` returns false and returns that index, or the text's
/// size. Any text is walked, valid JSON or not.
template <typename Visit>
std::size_t WalkJsonText(std::string_view text, std::size_t from, Visit&& visit) {
    bool inString = false;
    bool escaped = false;
    for (std::size_t i = from; i < text.size(); ++i) {
        const char c = text[i];
        const bool quoted = inString || c == '"';
        if (!inString)
            inString = c == '"';
        else if (escaped)
            escaped = false;
        else if (c == '\\')
            escaped = true;
        else if (c == '"')
            inString = false;
        if (!visit(i, c, quoted)) return i;
    }
    return text.size();
}

template <typename T>
platform::JsonResult<std::vector<T>> JsonParser::Read(std::string_view json) {
    const platform::JsonResult<Wrapper<T>> read = platform::JsonCodec::Read<Wrapper<T>>(json);
    if (!read.ok()) return platform::JsonResult<std::vector<T>>::Failure(read.error());
    return platform::JsonResult<std::vector<T>>::Success(read.value().Stage);
}

}  // namespace game
