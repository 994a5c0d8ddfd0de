#include "platform/json/JsonCodec.h"

#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/log/Log.h"

namespace platform {
namespace {

using Library = nlohmann::json;

/// nlohmann's messages open with "[json.exception.parse_error.101] "; the reader wants what follows.
std::string_view WithoutExceptionId(std::string_view message) {
    if (!message.starts_with("[json.exception.")) return message;
    const std::size_t end = message.find("] ");
    return end == std::string_view::npos ? message : message.substr(end + 2);
}

/// Builds our tree from the library's parser events, with no tree of the library's own on the way. The
/// elements and members of the open arrays and objects wait on two stacks; each container is made, at
/// its exact size, when it closes.
class TreeBuilder {
public:
    explicit TreeBuilder(JsonValue& root) : root_(root) {}

    const std::string& error() const { return error_; }

    // The library's SAX interface.
    bool null() { return Add(JsonValue()); }
    bool boolean(bool value) { return Add(JsonValue::Boolean(value)); }
    bool number_integer(Library::number_integer_t value) {
        // The library gives a whole number without a minus sign as unsigned, and only a negative one here.
        return Add(JsonValue::Integer(value));
    }
    bool number_unsigned(Library::number_unsigned_t value) { return Add(JsonValue::Unsigned(value)); }
    bool number_float(Library::number_float_t value, const Library::string_t&) {
        return Add(JsonValue::Float(value));
    }
    bool string(Library::string_t& value) { return Add(JsonValue::String(std::move(value))); }
    bool binary(Library::binary_t&) { return false; }  // JSON text has no binary values
    bool start_object(std::size_t) {
        open_.push_back({true, members_.size(), 0});
        return true;
    }
    bool key(Library::string_t& key) {
        open_.back().pendingMember = members_.size();
        members_.emplace_back(std::move(key), JsonValue());
        return true;
    }
    bool end_object() {
        const std::size_t start = open_.back().start;
        JsonValue::Object members(
            std::make_move_iterator(members_.begin() + static_cast<std::ptrdiff_t>(start)),
            std::make_move_iterator(members_.end()));
        members_.erase(members_.begin() + static_cast<std::ptrdiff_t>(start), members_.end());
        open_.pop_back();
        // Sorted, and a key given twice keeps its last value, as the library's own object would.
        return Add(JsonValue::MakeObject(std::move(members)));
    }
    bool start_array(std::size_t) {
        open_.push_back({false, elements_.size(), 0});
        return true;
    }
    bool end_array() {
        const std::size_t start = open_.back().start;
        JsonValue::Array elements(
            std::make_move_iterator(elements_.begin() + static_cast<std::ptrdiff_t>(start)),
            std::make_move_iterator(elements_.end()));
        elements_.erase(elements_.begin() + static_cast<std::ptrdiff_t>(start), elements_.end());
        open_.pop_back();
        return Add(JsonValue::MakeArray(std::move(elements)));
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) {
        const auto* syntax = dynamic_cast<const Library::parse_error*>(&error);
        // The one error that is not about syntax: a number too large for a double ("1e400").
        error_ = syntax ? "at byte " + std::to_string(syntax->byte) + ": " +
                              std::string(WithoutExceptionId(error.what()))
                        : "at the top level: " + std::string(WithoutExceptionId(error.what()));
        return false;
    }

private:
    struct Open {
        bool object;
        std::size_t start;          ///< where its elements or members begin on their stack
        std::size_t pendingMember;  ///< an object's member whose key came last, waiting for its value
    };

    bool Add(JsonValue value) {
        if (open_.empty())
            root_ = std::move(value);
        else if (open_.back().object)
            members_[open_.back().pendingMember].second = std::move(value);
        else
            elements_.push_back(std::move(value));
        return true;
    }

    JsonValue& root_;
    std::vector<Open> open_;
    std::vector<JsonValue> elements_;
    JsonValue::Object members_;
    std::string error_;
};

/// The library's tree for ours, to write it: the library writes numbers and escapes strings as before.
Library ToLibrary(const JsonValue& value) {
    switch (value.kind()) {
        case JsonValue::Kind::kNull:
            return nullptr;
        case JsonValue::Kind::kBoolean:
            return *value.IfBoolean();
        case JsonValue::Kind::kInteger:
            return static_cast<Library::number_integer_t>(*value.IfInteger());
        case JsonValue::Kind::kUnsigned:
            return static_cast<Library::number_unsigned_t>(*value.IfUnsigned());
        case JsonValue::Kind::kFloat:
            return static_cast<Library::number_float_t>(*value.IfFloat());
        case JsonValue::Kind::kString:
            return *value.IfString();
        case JsonValue::Kind::kArray: {
            Library array = Library::array();
            for (const JsonValue& element : *value.IfArray()) array.push_back(ToLibrary(element));
            return array;
        }
        case JsonValue::Kind::kObject: {
            Library object = Library::object();
            for (const auto& [key, member] : *value.IfObject()) object[key] = ToLibrary(member);
            return object;
        }
    }
    return nullptr;
}

std::string Text(const JsonValue& value) {
    return ToLibrary(value).dump(-1, ' ', false, Library::error_handler_t::replace);
}

/// "(/trains/2) ": the library's way of writing a key in a path, ~ and / escaped.
void AppendEscaped(std::string& out, std::string_view key) {
    for (const char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
}

}  // namespace

bool JsonReadError::Refuse(std::string what) {
    what_ = std::move(what);
    return false;
}

bool JsonReadError::RefuseType(const char* expected, const JsonValue& value) {
    return Refuse(std::string("type must be ") + expected + ", but is " + value.TypeName());
}

bool JsonReadError::Inside(std::string_view key) {
    std::string segment = "/";
    AppendEscaped(segment, key);
    path_.insert(0, segment);
    return false;
}

bool JsonReadError::Inside(std::size_t index) {
    path_.insert(0, "/" + std::to_string(index));
    return false;
}

std::string JsonReadError::Describe() const {
    return (path_.empty() ? "at the top level: " : "at " + path_ + ": ") + what_;
}

bool JsonField<int>::Read(const JsonValue& json, int& value, JsonReadError& error) {
    if (const std::uint64_t* number = json.IfUnsigned()) {
        if (*number > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
            return error.Refuse(std::to_string(*number) + " is outside the 32-bit integer range");
        value = static_cast<int>(*number);
        return true;
    }
    if (const std::int64_t* number = json.IfInteger()) {
        if (*number < std::numeric_limits<int>::min() || *number > std::numeric_limits<int>::max())
            return error.Refuse(std::to_string(*number) + " is outside the 32-bit integer range");
        value = static_cast<int>(*number);
        return true;
    }
    if (json.IfFloat() != nullptr) return error.Refuse("type must be a whole number, but is " + Text(json));
    return error.RefuseType("number", json);
}

bool JsonField<float>::Read(const JsonValue& json, float& value, JsonReadError& error) {
    if (!json.IsNumber()) return error.RefuseType("number", json);
    const double number = json.NumberAsDouble();
    if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max())
        return error.Refuse(Text(json) + " is outside the range of a float");
    value = static_cast<float>(number);
    return true;
}

bool JsonField<double>::Read(const JsonValue& json, double& value, JsonReadError& error) {
    if (!json.IsNumber()) return error.RefuseType("number", json);
    value = json.NumberAsDouble();
    return true;
}

bool JsonField<bool>::Read(const JsonValue& json, bool& value, JsonReadError& error) {
    const bool* boolean = json.IfBoolean();
    if (boolean == nullptr) return error.RefuseType("boolean", json);
    value = *boolean;
    return true;
}

bool JsonField<std::string>::Read(const JsonValue& json, std::string& value, JsonReadError& error) {
    const std::string* text = json.IfString();
    if (text == nullptr) return error.RefuseType("string", json);
    value = *text;
    return true;
}

bool JsonRecordReader::IsObject() const {
    if (json_.IfObject() != nullptr) return true;
    // The words the library's reader used, which the stage and settings logs have always carried.
    return error_.Refuse(std::string("cannot use value() with ") + json_.TypeName());
}

bool JsonCodec::Parse(std::string_view text, JsonValue& document, std::string& error) {
    // The library stops reading at a NUL byte, so "[]\0anything" would read as "[]"; JSON text has no
    // place for a raw NUL.
    if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
        error = "at byte " + std::to_string(nul + 1) + ": syntax error - a NUL byte in the text";
        return false;
    }
    try {
        JsonValue parsed;
        TreeBuilder builder(parsed);
        if (!Library::sax_parse(text, &builder)) {
            error = builder.error().empty() ? std::string("unknown error") : builder.error();
            return false;
        }
        document = std::move(parsed);
        return true;
    } catch (const std::exception& failure) {  // out of memory
        error = failure.what();
        return false;
    }
}

std::string JsonCodec::Dump(const JsonValue& document) { return Text(document); }

std::string JsonCodec::WriteFailed(const std::exception& error) {
    Log::Error("JSON write failed: {}", error.what());
    return {};
}

}  // namespace platform
