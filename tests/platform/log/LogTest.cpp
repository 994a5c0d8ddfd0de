// Log lines are formatted behind the platform boundary, from arguments the header carries over; these
// cases are the kinds the game writes, and the format faults that must not throw into the caller.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/log/Log.h"

namespace platform {
namespace {

enum Train { kFirstTrain = 1, kThirdTrain = 3 };

TEST(LogFormatTest, EachArgumentKindIsWrittenAsTheFormatAsks) {
    const std::string name = "Main";
    const char* path = "TextAsset/Stage/Main";
    struct Case {
        std::string_view what;
        std::string line, expected;
    };
    const Case cases[] = {
        {"numbers", Log::Format("{} {} {}", {LogArg::Of(-3), LogArg::Of(7u), LogArg::Of(1ull << 40)}),
         "-3 7 1099511627776"},
        {"a float in its own shortest form", Log::Format("{}", {LogArg::Of(0.1f)}), "0.1"},
        {"a double", Log::Format("{}", {LogArg::Of(0.1)}), "0.1"},
        {"precision", Log::Format("{:.2f} s", {LogArg::Of(2.0f / 3)}), "0.67 s"},
        {"hex and width", Log::Format("{:x}|{:<4}|{:2}", {LogArg::Of(255), LogArg::Of(name), LogArg::Of(5)}),
         "ff|Main| 5"},
        {"text of each kind", Log::Format("{} {} {}", {LogArg::Of(name), LogArg::Of(path), LogArg::Of("x")}),
         "Main TextAsset/Stage/Main x"},
        {"bool, char and enumeration",
         Log::Format("{} {} {}", {LogArg::Of(true), LogArg::Of('c'), LogArg::Of(kThirdTrain)}), "true c 3"},
        {"escaped braces", Log::Format("{{{}}}", {LogArg::Of(1)}), "{1}"},
        {"an option that does not fit keeps the line", Log::Format("{:x}", {LogArg::Of(name)}).substr(0, 4),
         "{:x}"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.line, c.expected) << c.what;
}

TEST(LogFormatTest, WritingNeverThrowsOnAnOptionThatDoesNotFit) {
    // Fields and arguments agree in number (or this would not compile); "{:d}" on text is caught inside.
    const bool was = Log::IsEnabled();
    Log::SetEnabled(true);
    EXPECT_NO_THROW(Log::Info("stage {} of {}: {:.1f}", 3, 20u, 1.25));
    EXPECT_NO_THROW(Log::Warn("train {} {{held}}", kFirstTrain));
    EXPECT_NO_THROW(Log::Error("{:d} is not a number", "text"));
    Log::SetEnabled(was);
}

}  // namespace
}  // namespace platform
