#pragma once
// The engine's log. The game can switch it off (release builds do); when off, nothing is formatted or
// written. Lines go to stderr so that stdout stays free for the autoplay report. Main thread and
// worker threads may log at once (spdlog's sink is thread-safe).

#include <spdlog/fmt/fmt.h>

#include <string>
#include <utility>

namespace platform {

class Log {
public:
    static void SetEnabled(bool on);  ///< Default: on in debug builds, off in release builds.
    static bool IsEnabled();

    template <typename... Args>
    static void Info(fmt::format_string<Args...> f, Args&&... args) {
        if (IsEnabled()) Write(Level::Info, fmt::format(f, std::forward<Args>(args)...));
    }
    template <typename... Args>
    static void Warn(fmt::format_string<Args...> f, Args&&... args) {
        if (IsEnabled()) Write(Level::Warn, fmt::format(f, std::forward<Args>(args)...));
    }
    /// Errors are for faults the game survives (a bad file, a failed device); they are written even when
    /// the log is switched off, because a player's report needs them.
    template <typename... Args>
    static void Error(fmt::format_string<Args...> f, Args&&... args) {
        Write(Level::Error, fmt::format(f, std::forward<Args>(args)...));
    }

private:
    enum class Level { Info, Warn, Error };
    static void Write(Level level, const std::string& line);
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
