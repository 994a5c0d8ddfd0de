// The promotion panel: what Play, Stop and a tap do, and which addresses it refuses.

#include <gtest/gtest.h>

#include "ads/CPVideo.h"
#include "platform/scene/Object.h"
#include "platform/ui/Text.h"
#include "platform/video/VideoPlayer.h"
#include "support/SceneFixture.h"

namespace {

// The tests drive a promotion panel on its own, with no controller and no server. SetUp builds a
// menu whose first child is the panel, gives it a title and a video player, and leaves it
// inactive. Its opener is replaced by one that records addresses in opened, so a tap can be
// checked without a browser. A test calls Play with a title, a video address and a page address,
// then reads the panel's state or calls Clicked.
class CPVideoTest : public testing_support::SceneFixture {
protected:
    void SetUp() override {
        platform::Object& menu = scene().CreateObject("Menu");
        platform::Object& panel = scene().CreateObject("CPVideo", &menu.transform());
        // A later sibling puts the panel at index 0 to begin with, so index 1 after Play proves
        // that it moved.
        scene().CreateObject("Play", &menu.transform());
        video = &panel.AddComponent<game::CPVideo>();
        video->gameTitle = &scene().CreateObject("Title", &panel.transform()).AddComponent<platform::Text>();
        video->videoPlayer = &panel.AddComponent<platform::VideoPlayer>();
        video->opener = [this](std::string_view address) {
            opened.emplace_back(address);
            return true;
        };
        panel.SetActive(false);
    }
    game::CPVideo* video = nullptr;
    std::vector<std::string> opened;
};

TEST_F(CPVideoTest, PlayShowsThePanelOnTopWithTheTitleAndStartsTheVideo) {
    video->Play("Ferry", "https://127.0.0.1:8443/videos/ferry.mp4", "https://store.example/ferry");
    EXPECT_TRUE(video->gameObject().activeSelf());
    EXPECT_EQ(video->transform().GetSiblingIndex(), 1);
    EXPECT_EQ(video->gameTitle->text, "Ferry");
    EXPECT_EQ(video->urlClicked, "https://store.example/ferry");
    EXPECT_EQ(video->videoPlayer->url, "https://127.0.0.1:8443/videos/ferry.mp4");
    EXPECT_TRUE(video->videoPlayer->isPlaying());
    EXPECT_FALSE(video->videoPlayer->hasPicture()) << "no GL context here";
    Step(3);
    video->Stop();
    EXPECT_FALSE(video->gameObject().activeSelf());
    EXPECT_FALSE(video->videoPlayer->isPlaying());
}

TEST_F(CPVideoTest, OnlyWebAddressesArePlayedOrOpened) {
    struct Case {
        std::string address;
        bool web;
    };
    for (const Case& c : std::vector<Case>{{"https://store.example/app", true},
                                           {"HTTP://store.example/app", true},
                                           {"file:///etc/passwd", false},
                                           {"javascript:alert(1)", false},
                                           {"market://details?id=x", false},
                                           {"https://", false},
                                           {"https://store.example/a b", false},
                                           {"/relative/page", false}}) {
        // The fixture's list outlives a pass of the loop; without this an address from an earlier
        // case would fail the comparison.
        opened.clear();
        // One address serves as both clip and page. Nothing stops the panel between cases, so the
        // file address, which follows an accepted one, also shows that a refused clip leaves no
        // earlier one playing.
        video->Play("App", c.address, c.address);
        EXPECT_EQ(video->videoPlayer->isPlaying(), c.web) << c.address;
        video->Clicked();
        EXPECT_EQ(opened, c.web ? std::vector<std::string>{c.address} : std::vector<std::string>{})
            << c.address;
    }
}

TEST_F(CPVideoTest, AnEmptyPageAddressMakesATapDoNothing) {
    video->Play("App", "https://127.0.0.1:8443/videos/app.mp4", "");
    video->Clicked();
    EXPECT_TRUE(opened.empty());
}

}  // namespace
