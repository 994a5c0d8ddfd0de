/*
 * Turns a format text and its typed arguments into one finished line and hands it to a shared
 * stderr logger. Write calls Format, which copies the arguments into fmt's run-time store through
 * Push. The on/off flag is only kept here: Write does not look at it, so callers must test it
 * first.
 */
#include "platform/log/Log.h"

#include <fmt/args.h>
#include <fmt/format.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <atomic>

namespace platform {
namespace {

// Atomic because one thread may switch the log while others read the flag.
std::atomic<bool> enabled{IsDebugBuild()};

// Built on the first line written; the static makes spdlog register the name once, even when
// threads race here.
spdlog::logger& Logger() {
    static auto logger = [] {
        auto l = spdlog::stderr_color_mt("boarding");
        l->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
        return l;
    }();
    return *logger;
}

// The kind says which union member was set, so only that one may be read.
void Push(fmt::dynamic_format_arg_store<fmt::format_context>& store, const LogArg& arg) {
    switch (arg.kind) {
        case LogArg::Kind::Bool:
            store.push_back(arg.b);
            break;
        case LogArg::Kind::Char:
            store.push_back(arg.c);
            break;
        case LogArg::Kind::Signed:
            store.push_back(arg.i);
            break;
        case LogArg::Kind::Unsigned:
            store.push_back(arg.u);
            break;
        case LogArg::Kind::Float:
            store.push_back(arg.f);
            break;
        case LogArg::Kind::Double:
            store.push_back(arg.d);
            break;
        case LogArg::Kind::Text:
            store.push_back(arg.text);
            break;
        case LogArg::Kind::Pointer:
            store.push_back(arg.p);
            break;
    }
}

}  // namespace

void Log::SetEnabled(bool on) { enabled = on; }
bool Log::IsEnabled() { return enabled; }

std::string Log::Format(std::string_view format, std::initializer_list<LogArg> args) {
    fmt::dynamic_format_arg_store<fmt::format_context> store;
    store.reserve(args.size(), 0);
    for (const LogArg& arg : args) Push(store, arg);
    try {
        return fmt::vformat(format, store);
    } catch (const fmt::format_error& error) {
        // Only reached at run time, for example when "{:x}" meets text.
        return std::string(format) + " (log format fault: " + error.what() + ")";
    }
}

void Log::Write(Level level, std::string_view format, std::initializer_list<LogArg> args) {
    const std::string line = Format(format, args);
    switch (level) {
        case Level::Info:
            // As a lone argument the line is not parsed again, so braces in it are harmless.
            Logger().info(line);
            break;
        case Level::Warn:
            Logger().warn(line);
            break;
        case Level::Error:
            Logger().error(line);
            break;
    }
}

}  // namespace platform
