#pragma once
// The engine's log. The game can switch it off (release builds do); when off, nothing is formatted or
// written. Lines go to stderr so that stdout stays free for the autoplay report. Main thread and
// worker threads may log at once (the sink is thread-safe).
//
// Lines are written as `Log::Info("stage {} has {} trains", stage, trains)`: "{}" takes the next
// argument, "{:.2f}", "{:x}", "{:<17}" and the other usual format options apply, "{{" and "}}" are
// braces. A line whose fields and arguments differ in number does not compile. Arguments are whole
// numbers, floating-point numbers, bools, chars, text (std::string, std::string_view, C strings) and
// `const void*`; enumerations are written as their number.

#include <concepts>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>

namespace platform {

/// One argument of a log line, held by value (numbers) or by view (text) until the line is formatted.
struct LogArg {
    enum class Kind { Bool, Char, Signed, Unsigned, Float, Double, Text, Pointer };
    Kind kind = Kind::Signed;
    union {
        bool b;
        char c;
        long long i;
        unsigned long long u;
        float f;
        double d;
        const void* p;
    };
    std::string_view text;

    template <typename T>
    static LogArg Of(const T& value) {
        using V = std::remove_cvref_t<T>;
        LogArg arg;
        arg.i = 0;
        if constexpr (std::is_same_v<V, bool>) {
            arg.kind = Kind::Bool, arg.b = value;
        } else if constexpr (std::is_same_v<V, char>) {
            arg.kind = Kind::Char, arg.c = value;
        } else if constexpr (std::is_enum_v<V>) {
            return Of(static_cast<std::underlying_type_t<V>>(value));
        } else if constexpr (std::is_integral_v<V> && std::is_signed_v<V>) {
            arg.kind = Kind::Signed, arg.i = value;
        } else if constexpr (std::is_integral_v<V>) {
            arg.kind = Kind::Unsigned, arg.u = value;
        } else if constexpr (std::is_same_v<V, float>) {
            arg.kind = Kind::Float, arg.f = value;  // kept as float: its shortest form is not the double's
        } else if constexpr (std::is_floating_point_v<V>) {
            arg.kind = Kind::Double, arg.d = static_cast<double>(value);
        } else if constexpr (std::is_convertible_v<const V&, std::string_view>) {
            arg.kind = Kind::Text, arg.text = std::string_view(value);
        } else if constexpr (std::is_same_v<V, std::nullptr_t> || std::is_same_v<V, const void*> ||
                             std::is_same_v<V, void*>) {
            arg.kind = Kind::Pointer, arg.p = value;
        } else {
            static_assert(sizeof(V) == 0, "Log takes numbers, bools, chars, text and const void*");
        }
        return arg;
    }
};

namespace log_detail {

void FieldsAndArgumentsDiffer();  // never defined: calling it from a consteval check fails the build

/// A log line's format, checked against the number of arguments where the call is compiled.
template <typename... Args>
class FormatString {
public:
    template <typename S>
    requires std::convertible_to<const S&, std::string_view>
    consteval FormatString(const S& format) : text_(format) {  // NOLINT: implicit, as a string literal is
        if (CountFields(text_) != sizeof...(Args)) FieldsAndArgumentsDiffer();
    }
    constexpr std::string_view text() const { return text_; }

private:
    /// Replacement fields; "{2}" counts as three, so numbered fields need enough arguments too.
    static constexpr std::size_t CountFields(std::string_view s) {
        std::size_t automatic = 0, numbered = 0;
        for (std::size_t k = 0; k < s.size(); ++k) {
            if (s[k] == '}' && k + 1 < s.size() && s[k + 1] == '}') {
                ++k;
                continue;
            }
            if (s[k] != '{') continue;
            if (k + 1 < s.size() && s[k + 1] == '{') {
                ++k;
                continue;
            }
            std::size_t index = 0;
            bool isNumbered = false;
            for (++k; k < s.size() && s[k] >= '0' && s[k] <= '9'; ++k) {
                index = index * 10 + static_cast<std::size_t>(s[k] - '0');
                isNumbered = true;
            }
            while (k < s.size() && s[k] != '}') ++k;
            if (isNumbered) {
                numbered = index + 1 > numbered ? index + 1 : numbered;
            } else {
                ++automatic;
            }
        }
        return automatic > numbered ? automatic : numbered;
    }

    std::string_view text_;
};

}  // namespace log_detail

/// A log line's format for arguments Args (deduced from the arguments, not from the format).
template <typename... Args>
using LogFormat = log_detail::FormatString<std::type_identity_t<Args>...>;

class Log {
public:
    static void SetEnabled(bool on);  ///< Default: on in debug builds, off in release builds.
    static bool IsEnabled();

    template <typename... Args>
    static void Info(LogFormat<Args...> f, Args&&... args) {
        if (IsEnabled()) Write(Level::Info, f.text(), {LogArg::Of(args)...});
    }
    template <typename... Args>
    static void Warn(LogFormat<Args...> f, Args&&... args) {
        if (IsEnabled()) Write(Level::Warn, f.text(), {LogArg::Of(args)...});
    }
    /// Errors are for faults the game survives (a bad file, a failed device); they are written even when
    /// the log is switched off, because a player's report needs them.
    template <typename... Args>
    static void Error(LogFormat<Args...> f, Args&&... args) {
        Write(Level::Error, f.text(), {LogArg::Of(args)...});
    }

    /// The line a format and its arguments make. A format option that does not fit its argument ("{:x}" for
    /// text) gives the format as it stands with the fault after it, rather than throwing into the caller.
    static std::string Format(std::string_view format, std::initializer_list<LogArg> args);

private:
    enum class Level { Info, Warn, Error };
    static void Write(Level level, std::string_view format, std::initializer_list<LogArg> args);
};

/// True in builds made without NDEBUG.
constexpr bool IsDebugBuild() {
#ifdef NDEBUG
    return false;
#else
    return true;
#endif
}

}  // namespace platform
