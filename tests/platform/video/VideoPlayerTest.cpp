// The video player: headless it only keeps its state; with an offscreen GL context it draws a real
// clip, fetched over TLS from promo-server on loopback, into its texture.

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <thread>

#include "platform/scene/Object.h"
#include "platform/ui/RawImage.h"
#include "platform/video/VideoPlayer.h"
#include "platform/window/OffscreenContext.h"
#include "services/PromoServerProcess.h"
#include "support/LibrariesMapped.h"
#include "support/SceneFixture.h"

namespace {

using net_testing::TempFolder;

class VideoPlayerTest : public testing_support::SceneFixture {
protected:
    platform::VideoPlayer& MakePlayer() {
        platform::Object& o = scene().CreateObject("Video");
        auto& player = o.AddComponent<platform::VideoPlayer>();
        player.target = &o.AddComponent<platform::RawImage>();
        return player;
    }
    /// A two-second clip (a test pattern over a blue lower half) served by `server` as /videos/clip.mp4.
    void ServeClip(const TempFolder& folder, promo_testing::PromoServerProcess& server) {
        std::filesystem::create_directories(folder.path() / "videos");
        const std::string clip = (folder.path() / "videos" / "clip.mp4").string();
        ASSERT_EQ(
            std::system(("ffmpeg -loglevel error -f lavfi -i testsrc=size=320x90:rate=15 -f lavfi -i "
                         "color=c=blue:size=320x90:rate=15 -filter_complex vstack -t 2 -pix_fmt yuv420p "
                         "-c:v mpeg4 -movflags +faststart '" +
                         clip + "'")
                            .c_str()),
            0);
        ASSERT_TRUE(server.Start("[]", {"--videos", (folder.path() / "videos").string()}));
    }
    /// Steps frames in real time (the decoder runs on its own clock) until `done` or `seconds` pass.
    bool RunRealTime(const std::function<bool()>& done, double seconds) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done() && std::chrono::steady_clock::now() < giveUp) {
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return done();
    }
};

TEST_F(VideoPlayerTest, WithNoGlContextItKeepsItsStateAndDrawsNothing) {
    auto& player = MakePlayer();
    player.url = "https://127.0.0.1:1/clip.mp4";
    EXPECT_TRUE(player.Play());
    EXPECT_TRUE(player.isPlaying());
    Step(5);
    EXPECT_FALSE(player.hasPicture());
    EXPECT_EQ(player.target->texture, 0u);
    player.url = "file:///etc/passwd";
    EXPECT_FALSE(player.Play());
    EXPECT_FALSE(player.isPlaying());
}

// The game opens libmpv only once a video is to play: a headless run never loads it. The dynamic loader
// names every library it maps when asked to.
TEST_F(VideoPlayerTest, AHeadlessRunNeverLoadsMpv) {
    TempFolder folder;
    const std::string mapped = testing_support::LibrariesMapped(folder.path(), "--headless --seconds 0.5");
    ASSERT_NE(mapped.find("libSDL2"), std::string::npos) << "the loader wrote nothing to read";
    EXPECT_EQ(mapped.find("libmpv"), std::string::npos);
}

/// An offscreen GL context and promo-server on loopback serving a clip.
class VideoPlayerWithClip : public VideoPlayerTest {
protected:
    void SetUp() override {
        if (std::system("ffmpeg -version >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "ffmpeg is not installed (scripts/setup)";
        std::string why;
        context = platform::OffscreenContext::Create(&why);
        if (!context) GTEST_SKIP() << "no offscreen GL: " << why;
        VideoPlayerTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(ServeClip(folder, server));
    }
    void TearDown() override {
        scene_.reset();  // the players go while their GL context is still current
        VideoPlayerTest::TearDown();
    }
    std::unique_ptr<platform::OffscreenContext> context;
    TempFolder folder;
    net_testing::Certificate certificate = net_testing::MakeCertificate(folder.path(), "promo");
    promo_testing::PromoServerProcess server{folder.path(), certificate};
};

TEST_F(VideoPlayerWithClip, DrawsAClipFromTheServerIntoItsTextureAndRefusesAnUntrustedOne) {
    auto& player = MakePlayer();
    player.caFile = certificate.cert.string();
    player.url = server.Origin() + "/videos/clip.mp4";
    ASSERT_TRUE(player.Play());
    ASSERT_TRUE(RunRealTime([&] { return player.hasPicture(); }, 30)) << "no picture from " << player.url;
    ASSERT_NE(player.target->texture, 0u);

    // The clip is a test pattern over a blue lower half. The texture's rows run bottom-up, as GL's do.
    // The test pattern has many colours; an empty or one-colour texture would mean nothing was drawn.
    std::vector<unsigned char> pixels(static_cast<size_t>(player.width * player.height * 4));
    glBindTexture(GL_TEXTURE_2D, player.target->texture);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    std::set<unsigned> colours;
    for (size_t i = 0; i < pixels.size(); i += 4 * 97)
        colours.insert(pixels[i] << 16 | pixels[i + 1] << 8 | pixels[i + 2]);
    EXPECT_GT(colours.size(), 8u);
    auto pixel = [&](int row) {
        return &pixels[static_cast<size_t>((row * player.width + player.width / 2) * 4)];
    };
    const unsigned char* low = pixel(player.height / 8);
    EXPECT_TRUE(low[2] > 200 && low[0] < 60 && low[1] < 60)
        << "bottom rows: " << int(low[0]) << " " << int(low[1]) << " " << int(low[2]);
    const unsigned char* high = pixel(player.height * 7 / 8);
    EXPECT_FALSE(high[2] > 200 && high[0] < 60 && high[1] < 60) << "the top rows are blue too";

    // The same clip from a server whose certificate is not trusted never plays.
    auto& stranger = MakePlayer();
    stranger.url = player.url;
    stranger.caFile = net_testing::MakeCertificate(folder.path(), "stranger").cert.string();
    ASSERT_TRUE(stranger.Play());
    EXPECT_TRUE(RunRealTime([&] { return stranger.failed(); }, 30));
    EXPECT_FALSE(stranger.hasPicture());
}

// The worker thread's whole life as the menu drives it: start, stop, replay, and a player that goes
// while its worker is still opening mpv. Run under ThreadSanitizer by make sanitize.
TEST_F(VideoPlayerWithClip, ItsWorkerSurvivesStopReplayAndADestroyWhileStarting) {
    const std::string clip = server.Origin() + "/videos/clip.mp4";

    auto& player = MakePlayer();
    player.caFile = certificate.cert.string();
    player.url = clip;
    ASSERT_TRUE(player.Play());
    ASSERT_TRUE(RunRealTime([&] { return player.hasPicture(); }, 30));
    player.Stop();
    Step();
    EXPECT_FALSE(player.isPlaying());
    ASSERT_TRUE(player.Play());  // the replay the menu makes on coming back
    ASSERT_TRUE(RunRealTime([&] { return player.hasPicture(); }, 30));
    EXPECT_TRUE(player.isPlaying());
    EXPECT_FALSE(player.failed());

    for (int i = 0; i < 3; ++i) {
        auto& starting = MakePlayer();
        starting.caFile = player.caFile;
        starting.url = clip;
        ASSERT_TRUE(starting.Play());
        if (i == 1) starting.Stop();  // stopped before mpv is up, then gone
        scene().Destroy(starting.gameObject());
        Step();
    }
    RunRealTime([&] { return player.failed(); }, 0.5);
    EXPECT_TRUE(player.isPlaying() && !player.failed()) << "the first player plays on";
}

}  // namespace
