// Which addresses may reach the platform's opener, and that a run with no window opens nothing.
#include <gtest/gtest.h>

#include "platform/window/OpenAddress.h"

namespace {

// Checks that the address filter accepts web and store schemes in either letter case, and refuses
// other schemes, plain paths, a scheme with nothing after it and text holding a space or line
// break; opening without a window must report false even for an address the filter accepts.
TEST(OpenAddressTest, OnlyWebAndStoreAddressesAreOpened) {
    struct Case {
        const char* address;
        bool openable;
    };
    const Case cases[] = {
        {"https://example.org/app", true},
        {"HTTP://example.org", true},
        {"market://details?id=com.example.game", true},
        {"itms-apps://itunes.example.com/app/id1", true},
        {"https://", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"/usr/bin/xterm", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n--help", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::IsOpenableAddress(c.address), c.openable) << c.address;
}

TEST(OpenAddressTest, WithoutAWindowNothingIsOpened) {
    EXPECT_FALSE(platform::OpenAddress("https://example.org/"));
}

}  // namespace
