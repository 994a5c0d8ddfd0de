// The main menu drawn offscreen with the promotion panel playing a clip from promo-server on loopback,
// and from the same promotion as a static site behind nginx: the panel shows a moving picture, not a
// blank rectangle. With BOARDING_SCREEN_PICTURES set to a folder the picture is written there as
// promotion-panel.png, to look at.

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <thread>

#include "ads/CPVideo.h"
#include "ads/SDKController.h"
#include "content/ads/AdsAssembly.h"
#include "content/screens/UiKit.h"
#include "platform/net/WebRequest.h"
#include "platform/render/Image.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "platform/video/VideoPlayer.h"
#include "platform/window/OffscreenContext.h"
#include "screens/ScreensFixture.h"
#include "services/NginxProcess.h"
#include "services/PromoServerProcess.h"

namespace {

using platform::Object;
namespace ui = content::ui;

/// Where the promotion comes from: our server, or its static site behind nginx.
enum class Source { PromoServer, Nginx };

class PromotionPanelPicture : public screens_testing::ScreensFixture,
                              public testing::WithParamInterface<Source> {
protected:
    void SetUp() override {
        if (std::system("ffmpeg -version >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "ffmpeg is not installed (scripts/setup)";
        std::string why;
        context_ = platform::OffscreenContext::Create(&why);
        if (!context_) GTEST_SKIP() << "no offscreen GL context can be made here: " << why;
        ScreensFixture::SetUp();
        renderer_ = &scene().AddSystem<platform::Renderer>(scene(), platform::Renderer::Output::Offscreen);
        ASSERT_TRUE(renderer_->ok());
        renderer_->enabled = false;  // only the frame pictured is drawn
    }
    void TearDown() override {
        ScreensFixture::TearDown();
        scene_.reset();
        context_.reset();
    }

    /// The promotion panel under the main menu, as the scene builds it, with its page opener watched.
    game::CPVideo& BuildPanel(Object& menu, const std::string& caFile) {
        game::CPVideo& video = content::BuildPromotionPanel(menu, caFile);
        video.opener = [this](std::string_view address) {
            opened.emplace_back(address);
            return true;
        };
        return video;
    }

    std::unique_ptr<platform::OffscreenContext> context_;
    platform::Renderer* renderer_ = nullptr;
    std::vector<std::string> opened;
};

TEST_P(PromotionPanelPicture, TheMainMenuPlaysAPromotedAppsClip) {
    net_testing::TempFolder folder;
    const auto certificate = net_testing::MakeCertificate(folder.path(), "promo");
    std::filesystem::create_directories(folder.path() / "videos");
    promo_testing::PromoServerProcess server(folder.path(), certificate);
    for (const char* package : {"com.example.ferry", "com.example.tram", "com.example.boarding"})
        ASSERT_EQ(
            std::system(
                ("ffmpeg -loglevel error -f lavfi -i testsrc2=size=480x270:rate=24 -t 3 -pix_fmt yuv420p "
                 "-c:v mpeg4 -movflags +faststart '" +
                 (folder.path() / "videos" / package).string() + ".mp4'")
                    .c_str()),
            0);
    // The catalog's video addresses are the server's own ("/videos/..."): it answers them with the port
    // it picked, and the site is written for the port nginx has.
    promo_testing::NginxProcess nginx(folder.path() / "nginx");
    std::string origin;
    if (GetParam() == Source::PromoServer) {
        ASSERT_TRUE(server.Start(promo_testing::SampleCatalog(""),
                                 {"--videos", (folder.path() / "videos").string()}));
        origin = server.Origin();
    } else {
        const auto site = folder.path() / "site";
        ASSERT_EQ(promo_testing::WriteSite(site, promo_testing::SampleCatalog(""), folder.path() / "videos",
                                           nginx.Origin()),
                  0);
        std::string why;
        if (!nginx.Start(site, certificate.cert, certificate.key, why)) GTEST_SKIP() << why;
        origin = nginx.Origin();
    }

    Boot();
    game::SDKController* sdk = game::SDKController::Instance();
    ASSERT_NE(sdk, nullptr);
    game::CPVideo& video = BuildPanel(*ui->mainMenu, certificate.cert.string());
    sdk->cpVideo = &video;
    // The list as the server answers it for this game.
    platform::WebRequest request(
        origin + "/crosspromotion/serve_ads_video.php?pkg=com.example.boarding&plt=1",
        {.caFile = certificate.cert.string()});
    while (!request.Poll()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(request.error(), "");
    sdk->cpApps = platform::JsonCodec::Read<game::B_Apps>("{\"apps\":" + request.text() + "}").value();

    sdk->ShowCPVideo();
    ASSERT_TRUE(video.gameObject().activeInHierarchy());
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!video.videoPlayer->hasPicture() && std::chrono::steady_clock::now() < giveUp) {
        Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(video.videoPlayer->hasPicture());
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // a frame or two further into the clip
    Step(2);
    renderer_->enabled = true;
    Step();
    renderer_->enabled = false;
    platform::Image picture = renderer_->ReadPixels();
    if (const char* out = std::getenv("BOARDING_SCREEN_PICTURES"); out && GetParam() == Source::PromoServer) {
        std::filesystem::create_directories(out);
        picture.SavePng((std::filesystem::path(out) / "promotion-panel.png").string());
    }
    EXPECT_TRUE(video.gameTitle->text == "Ferry" || video.gameTitle->text == "Tram") << video.gameTitle->text;

    // Many colours inside the video's rectangle: the clip, not an empty panel.
    const platform::UiRect r = platform::RectTransform::Of(*scene().Find("Video")).screenRect();
    std::set<unsigned> colours;
    for (int y = static_cast<int>(r.min.y) + 4; y < r.max.y - 4; y += 9)
        for (int x = static_cast<int>(r.min.x) + 4; x < r.max.x - 4; x += 9) {
            platform::Color c = picture.At(x, picture.height - y);
            colours.insert(unsigned(c.r * 255) << 16 | unsigned(c.g * 255) << 8 | unsigned(c.b * 255));
        }
    EXPECT_GT(colours.size(), 20u);

    // A tap on the panel opens the promoted app's page.
    Tap(video.gameObject());
    EXPECT_EQ(opened, std::vector<std::string>{sdk->CurrentApp().URL});
}

INSTANTIATE_TEST_SUITE_P(From, PromotionPanelPicture, testing::Values(Source::PromoServer, Source::Nginx),
                         [](const testing::TestParamInfo<Source>& info) {
                             return info.param == Source::PromoServer ? "PromoServer" : "NginxStaticSite";
                         });

}  // namespace
