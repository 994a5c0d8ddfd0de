#include "platform/log/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <atomic>

namespace platform {
namespace {

std::atomic<bool> enabled{IsDebugBuild()};

spdlog::logger& Logger() {
    static auto logger = [] {
        auto l = spdlog::stderr_color_mt("boarding");
        l->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
        return l;
    }();
    return *logger;
}

}  // namespace

void Log::SetEnabled(bool on) { enabled = on; }
bool Log::IsEnabled() { return enabled; }

void Log::Write(Level level, const std::string& line) {
    switch (level) {
        case Level::Info: Logger().info(line); break;
        case Level::Warn: Logger().warn(line); break;
        case Level::Error: Logger().error(line); break;
    }
}

}  // namespace platform
