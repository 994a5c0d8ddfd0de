// The SDK controller in a real scene: start-up duties, the promoted-app list from a real TLS server on
// loopback, its cache in a real store file, and what an unusable answer leaves alone.

#include <gtest/gtest.h>

#include <optional>

#include "ads/AdsManager.h"
#include "ads/CPVideo.h"
#include "ads/SDKController.h"
#include "core/GameManager.h"
#include "platform/log/Log.h"
#include "platform/net/TestCertificate.h"
#include "platform/net/TlsResponder.h"
#include "platform/net/WebRequest.h"
#include "platform/random/Random.h"
#include "platform/scene/Object.h"
#include "platform/sdk/LocalAttributionSdk.h"
#include "platform/sdk/LocalSocialSdk.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Text.h"
#include "platform/video/VideoPlayer.h"
#include "services/PromoServerProcess.h"
#include "support/SceneFixture.h"

namespace {

using game::SDKController;
using net_testing::Certificate;
using net_testing::TempFolder;

// The tests run a controller in a scene whose store is a file in a temporary folder, against no
// server, a scripted TLS responder or a promotion server process. Make fills in the controller's
// fields while its object is inactive, then activates it, which reads any cached list and starts a
// first fetch. SettleFetches runs frames until that fetch ends, and the tests then compare the
// list, IsLoaded and the stored "cpvideo" text. OpenStore plays the part of a new launch by
// rebuilding the scene on the same file.
std::string App(const std::string& title) {
    return R"({"Platform":1,"Package":"com.example.)" + title + R"(","Title":")" + title +
           R"(","Description":"","URL":"https://store.example/)" + title +
           R"(","VideoURL":"https://127.0.0.1:1/)" + title + R"(.mp4"})";
}
// The form in which a list is cached or set in the scene: the server's bare array inside an
// object, so [] becomes {"apps":[]}. Text is pasted in unescaped, here and in App, so titles must
// need no JSON escaping.
std::string Wrapped(const std::string& answer) { return "{\"apps\":" + answer + "}"; }

class SDKControllerTest : public testing_support::SceneFixture {
protected:
    void SetUp() override { OpenStore(); }

    // Starts a new launch on the same file, so values stored before are still there. References
    // from an earlier Make, and the video pointer, belong to the old scene and must not be used
    // afterwards.
    void OpenStore() {
        scene_.reset();  // a scene may still write to the store it had
        store.reset();
        store.emplace(platform::KeyValueStore::Open(folder.path() / "progress.db"));
        ResetScene(seed);
        scene().SetStore(&*store);
    }

    /// The controller on its object, created (Awake) with this server and package; optionally with a
    /// panel and a list set in the scene beforehand.
    SDKController& Make(game::PromotionServer server, bool withPanel = true,
                        std::optional<std::string> sceneList = std::nullopt) {
        if (withPanel) {
            platform::Object& menu = scene().CreateObject("Menu");
            // One sibling on each side puts the panel at index 1 of 0 to 2, so a move to the last
            // place can be seen.
            scene().CreateObject("Decoration", &menu.transform());
            platform::Object& panel = scene().CreateObject("CPVideo", &menu.transform());
            scene().CreateObject("Button", &menu.transform());
            video = &panel.AddComponent<game::CPVideo>();
            video->gameTitle =
                &scene().CreateObject("Title", &panel.transform()).AddComponent<platform::Text>();
            video->videoPlayer = &panel.AddComponent<platform::VideoPlayer>();
            video->opener = [this](std::string_view address) {
                opened.emplace_back(address);
                return true;
            };
            panel.SetActive(false);
        }
        platform::Object& holder = scene().CreateObject("SDKController");
        holder.SetActive(false);  // fields are set in the scene before the controller wakes
        auto& c = holder.AddComponent<SDKController>(std::move(server));
        c.packageApp = "com.example.boarding";
        // Null when the test asked for no panel.
        c.cpVideo = video;
        c.adsManager = &scene().CreateObject("AdsManager").AddComponent<game::AdsManager>();
        c.socialSdk = social;
        c.attributionSdk = attribution;
        if (sceneList) {
            auto list = platform::JsonCodec::Read<game::B_Apps>(*sceneList);
            c.cpApps = list.value();
        }
        // Waking happens here, so the server's answer, the stored list and the SDK objects must be
        // prepared before Make is called.
        holder.SetActive(true);
        return c;
    }
    /// Runs frames until no fetch is in flight (a real request takes a few frames; a timeout ten s).
    void SettleFetches(SDKController& c) {
        // A failed ASSERT returns from this helper only; the calling test carries on with its own
        // checks.
        ASSERT_TRUE(RunUntil(
            [&] {
                // Sockets need real time. Without the pause the frames could run out before an
                // answer or the ten-second timeout arrives.
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                return c.FetchesInFlight() == 0;
            },
            100000));
    }
    // Gives an empty result both for no list and for a list without apps; a test that must tell
    // them apart looks at cpApps itself.
    std::vector<std::string> Titles(const SDKController& c) const {
        std::vector<std::string> out;
        if (c.cpApps)
            for (auto& a : c.cpApps->Apps()) out.push_back(a.AppTitle());
        return out;
    }
    std::string Shown() const { return video->gameTitle->text; }

    // Read by OpenStore when it builds the scene, so a changed seed takes effect only after
    // another OpenStore call.
    unsigned seed = 3;
    // Declared before the store, so it is destroyed after it and the folder outlasts the open
    // file.
    TempFolder folder;
    std::optional<platform::KeyValueStore> store;
    game::CPVideo* video = nullptr;
    std::vector<std::string> opened;
    // Shared with the controller, so a test can read what was done to it. A replacement must be
    // assigned before Make, which hands the pointer over.
    std::shared_ptr<platform::LocalSocialSdk> social = std::make_shared<platform::LocalSocialSdk>();
    std::shared_ptr<platform::LocalAttributionSdk> attribution =
        std::make_shared<platform::LocalAttributionSdk>();
};

// --------------------------------------------------------------------- start-up

TEST_F(SDKControllerTest, CreationHandsOverTheAdsManagerCapsTheFrameRateAndStartsTheSdks) {
    SDKController& c = Make({});
    EXPECT_EQ(game::GameManager::Instance()->adsManager, c.adsManager);
    EXPECT_EQ(scene().time().targetFrameRate, 30);
    EXPECT_EQ(c.platform, 1);
    EXPECT_TRUE(c.gameObject().dontDestroyOnLoad);
    EXPECT_EQ(social->activations(), 1);
    EXPECT_EQ(SDKController::Instance(), &c);

    // These can still be set after waking because the attribution SDK is started in the first
    // frame, whereas the social SDK was already activated above.
    c.ATTRIBUTION_SDK_KEY = "key";
    c.ATTRIBUTION_PACKAGE_ANDROID = "com.example.boarding";
    Step();
    EXPECT_TRUE(attribution->IsStarted());
    EXPECT_TRUE(attribution->hasDeveloperKey());
    EXPECT_EQ(attribution->appId(), "com.example.boarding");
    EXPECT_EQ(attribution->debug(), platform::IsDebugBuild());
    EXPECT_EQ(attribution->callbackObject(), "SDKController");
    EXPECT_EQ(platform::Log::IsEnabled(), platform::IsDebugBuild());

    // The social SDK's own screens stop the game while they cover it.
    social->ShowOwnScreen(true);
    EXPECT_EQ(scene().time().timeScale, 0);
    social->ShowOwnScreen(false);
    EXPECT_EQ(scene().time().timeScale, 1);
}

TEST_F(SDKControllerTest, ASocialSdkThatFailsToStartIsNotActivatedAndTheGameGoesOn) {
    social = std::make_shared<platform::LocalSocialSdk>(/*startFails=*/true);
    SDKController& c = Make({});
    EXPECT_EQ(social->activations(), 0);
    Step(3);
    EXPECT_TRUE(c.isActiveAndEnabled());
}

TEST_F(SDKControllerTest, InstanceMakesAControllerWhenTheSceneHasNone) {
    SDKController* c = SDKController::Instance();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->gameObject().name, "SDKController");
    EXPECT_EQ(SDKController::Instance(), c);
}

TEST_F(SDKControllerTest, ReleaseBuildsWriteNoLogLine) {
    SDKController& c = Make({});
    Step();  // Start decides
    testing::internal::CaptureStderr();
    c.LoadCPVideo();  // a fetch with no server: fails with a log line in debug builds
    SettleFetches(c);
    game::AdsManager& ads = *c.adsManager;
    ads.HandleOnAdLoaded();
    const std::string written = testing::internal::GetCapturedStderr();
    // The debug branch shows that the steps above do write something, which gives the empty
    // capture in release builds its meaning.
    if (platform::IsDebugBuild())
        EXPECT_NE(written, "");
    else
        EXPECT_EQ(written, "");
}

// --------------------------------------------------------------------- which app shows

TEST_F(SDKControllerTest, FourShowsPickAppAThenAppB) {
    // The scene's random stream makes the picks; find a seed whose two picks differ, so the test can
    // tell a new pick from a replay.
    for (seed = 1;; ++seed) {
        platform::Random r(seed);
        // A draw gives an index from 0 to 3. Seeds whose first two draws are equal are passed
        // over, since both halves of the expected sequence would then name the same app.
        if (r.Range(0, 4) != r.Range(0, 4)) break;
    }
    platform::Random expected(seed);
    // Declarators are evaluated from left to right, so a is the first draw and b the second. They
    // match the controller's picks as long as nothing else draws from the scene's stream first.
    const int a = expected.Range(0, 4), b = expected.Range(0, 4);
    // SetUp built its scene with the default seed; this one uses the seed just found.
    OpenStore();
    const std::vector<std::string> titles = {"A0", "A1", "A2", "A3"};
    SDKController& c =
        Make({}, true, Wrapped("[" + App("A0") + "," + App("A1") + "," + App("A2") + "," + App("A3") + "]"));
    std::vector<std::string> shown;
    for (int i = 0; i < 4; ++i) {
        c.ShowCPVideo();
        shown.push_back(Shown());
    }
    // Each pick lasts two shows: with a = 2 and b = 0 the titles are A2, A2, A0, A0.
    EXPECT_EQ(shown, (std::vector<std::string>{titles[a], titles[a], titles[b], titles[b]}));
    EXPECT_EQ(c.Roll(), 4);
    EXPECT_TRUE(video->gameObject().activeSelf());
    EXPECT_EQ(video->transform().GetSiblingIndex(), 2) << "moved to the last place among its siblings";
    EXPECT_EQ(video->urlClicked, "https://store.example/" + titles[b]);
    EXPECT_EQ(video->videoPlayer->url, "https://127.0.0.1:1/" + titles[b] + ".mp4");
}

TEST_F(SDKControllerTest, OneAppAlwaysShowsThatApp) {
    SDKController& c = Make({}, true, Wrapped("[" + App("Only") + "]"));
    // Five shows go one past the four that use up a pair of picks.
    for (int i = 0; i < 5; ++i) {
        c.ShowCPVideo();
        EXPECT_EQ(Shown(), "Only");
    }
    c.HideCPVideo();
    EXPECT_FALSE(video->gameObject().activeSelf());
    EXPECT_FALSE(video->videoPlayer->isPlaying());
}

TEST_F(SDKControllerTest, WithoutAPanelShowStartsAFetchAndLeavesRollAlone) {
    net_testing::Certificate certificate = net_testing::MakeCertificate(folder.path(), "silent");
    net_testing::TlsResponder silent(certificate);
    // A server that does not answer keeps both fetches in flight, so the counts below do not
    // depend on timing.
    silent.StaySilent();
    // The list holds an app, so the missing panel is the only reason that nothing is shown.
    SDKController& c =
        Make({silent.Address(""), certificate.cert.string()}, false, Wrapped("[" + App("A") + "]"));
    EXPECT_EQ(c.FetchesInFlight(), 1);  // the one of creation
    c.ShowCPVideo();
    EXPECT_EQ(c.FetchesInFlight(), 2);
    EXPECT_EQ(c.Roll(), 0);
    // No app has been picked, so the current one is an empty record.
    EXPECT_EQ(c.CurrentApp().AppTitle(), "");
}

TEST_F(SDKControllerTest, WithNoListYetShowStartsAFetchAndShowsNothing) {
    SDKController& c = Make({});
    c.ShowCPVideo();
    EXPECT_FALSE(video->gameObject().activeSelf());
    EXPECT_EQ(c.Roll(), 0);
}

// --------------------------------------------------------------------- the request

TEST_F(SDKControllerTest, TheRequestAddressCarriesThePackageAndPlatformOne) {
    const Certificate certificate = net_testing::MakeCertificate(folder.path(), "server");
    net_testing::TlsResponder server(certificate);
    SDKController& c = Make({server.Address(""), certificate.cert.string()});
    EXPECT_EQ(c.RequestAddress(),
              server.Address("/crosspromotion/serve_ads_video.php?pkg=com.example.boarding&plt=1"));
    SettleFetches(c);
    // Stops the test here if no request arrived, before the first element is read.
    ASSERT_FALSE(server.requestLines().empty());
    EXPECT_EQ(server.requestLines()[0],
              "GET /crosspromotion/serve_ads_video.php?pkg=com.example.boarding&plt=1 HTTP/1.1");
    // An id that is not a package id cannot change the query's shape.
    c.packageApp = "a b&plt=2#x";
    // The address is built anew from packageApp. Space, &, = and # become %20, %26, %3D and %23;
    // left as they are, they would add a second plt and cut off the rest as a fragment.
    EXPECT_EQ(c.RequestAddress(),
              server.Address("/crosspromotion/serve_ads_video.php?pkg=a%20b%26plt%3D2%23x&plt=1"));
}

TEST_F(SDKControllerTest, AnUnusableAnswerChangesNothing) {
    const std::string cached = Wrapped("[" + App("Cached") + "]");
    store->SetString("cpvideo", cached);
    const Certificate certificate = net_testing::MakeCertificate(folder.path(), "server");
    net_testing::TlsResponder server(certificate);
    struct Case {
        const char* what;
        int status;
        std::string body;
    };
    // Each body isolates one reason for refusal. The 500 carries a usable list, so only its status
    // counts against it. The text after the array would, once wrapped, read {"apps":[], "apps":
    // [...]}, valid enough to bring in Smuggled, so the answer must be checked before wrapping.
    // The last is a good array padded with 1,048,576 spaces, so only its size is wrong.
    const std::vector<Case> cases = {
        {"a server error", 500, "[" + App("Error") + "]"},
        {"not JSON", 200, "<html>busy</html>"},
        {"records of the wrong types", 200, R"([{"Title": 5}])"},
        {"an object, not an array", 200, R"({"apps": [)" + App("Object") + "]}"},
        {"text after the array", 200, "[], \"apps\": [" + App("Smuggled") + "]"},
        {"an oversized answer", 200, "[" + App("Big") + std::string(1 << 20, ' ') + "]"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        OpenStore();
        // Must come before Make, because waking the controller already sends the request.
        server.Answer(k.status, k.body);
        SDKController& c = Make({server.Address(""), certificate.cert.string()});
        SettleFetches(c);
        EXPECT_EQ(Titles(c), std::vector<std::string>{"Cached"});
        // A list from the cache does not count as loaded; only a usable answer does.
        EXPECT_FALSE(c.IsLoaded());
        EXPECT_EQ(store->GetString("cpvideo", ""), cached);
    }
}

TEST_F(SDKControllerTest, AnUntrustedServerOrATimeoutChangesNothing) {
    const std::string cached = Wrapped("[" + App("Cached") + "]");
    store->SetString("cpvideo", cached);
    const Certificate certificate = net_testing::MakeCertificate(folder.path(), "server");
    const Certificate stranger = net_testing::MakeCertificate(folder.path(), "stranger");
    net_testing::TlsResponder server(certificate);
    server.Answer(200, "[" + App("Fetched") + "]");
    {
        // The responder presents one certificate while the controller is given the other to trust.
        // The answer itself is usable, so the certificate alone causes the refusal.
        SDKController& c = Make({server.Address(""), stranger.cert.string()});
        SettleFetches(c);
        EXPECT_EQ(Titles(c), std::vector<std::string>{"Cached"});
    }
    OpenStore();
    server.StaySilent();  // the fetch gives up after ten seconds
    SDKController& c = Make({server.Address(""), certificate.cert.string()});
    SettleFetches(c);
    EXPECT_EQ(Titles(c), std::vector<std::string>{"Cached"});
    EXPECT_FALSE(c.IsLoaded());
    EXPECT_EQ(store->GetString("cpvideo", ""), cached);
}

// --------------------------------------------------------------------- from the real server

TEST_F(SDKControllerTest, AFetchFromThePromotionServerUpdatesTheListAndTheCacheForTheNextLaunch) {
    const Certificate certificate = net_testing::MakeCertificate(folder.path(), "promo");
    promo_testing::PromoServerProcess server(folder.path(), certificate);
    ASSERT_TRUE(server.Start(promo_testing::SampleCatalog()));
    const game::PromotionServer promotion{server.Origin(), certificate.cert.string()};

    SDKController& c = Make(promotion, true, Wrapped("[" + App("FromTheScene") + "]"));
    c.ShowCPVideo();  // the scene's list, while the answer is on its way
    EXPECT_EQ(Shown(), "FromTheScene");
    EXPECT_EQ(video->videoPlayer->caFile, certificate.cert.string()) << "the clip is checked like the list";
    SettleFetches(c);
    ASSERT_TRUE(c.IsLoaded());
    EXPECT_EQ(Titles(c), (std::vector<std::string>{"Ferry", "Tram"}));

    // Exactly the answer, wrapped.
    platform::WebRequest direct(c.RequestAddress(), {.caFile = certificate.cert.string()});
    while (!direct.Poll()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(direct.error(), "");
    EXPECT_EQ(store->GetString("cpvideo", ""), Wrapped(direct.text()));

    // Loaded: showing starts no more fetches.
    c.ShowCPVideo();
    EXPECT_EQ(c.FetchesInFlight(), 0);

    // The next launch, with the server gone: the cached list shows before any answer.
    server.Stop();
    OpenStore();
    // No scene list is given this time, so these titles can only come from the cache. The
    // promotion still names the stopped server's address, so the fetch fails.
    SDKController& next = Make(promotion);
    EXPECT_EQ(Titles(next), (std::vector<std::string>{"Ferry", "Tram"}));
    next.ShowCPVideo();
    EXPECT_TRUE(Shown() == "Ferry" || Shown() == "Tram") << Shown();
    SettleFetches(next);
    EXPECT_FALSE(next.IsLoaded());
    EXPECT_EQ(store->GetString("cpvideo", ""), Wrapped(direct.text()));
}

TEST_F(SDKControllerTest, ACachedListThatDoesNotParseIsIgnored) {
    store->SetString("cpvideo", "{\"apps\": [broken");
    SDKController& c = Make({});
    // Checked directly, since Titles would also be empty for a list that was read but held no
    // apps.
    EXPECT_FALSE(c.cpApps.has_value());
    Step(2);
    EXPECT_EQ(store->GetString("cpvideo", ""), "{\"apps\": [broken") << "nothing stored is overwritten";
}

}  // namespace
