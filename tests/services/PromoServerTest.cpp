// The real promo-server over TLS on loopback: the app list it answers, the 400s, the videos, its log.

#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <thread>

#include "platform/net/WebRequest.h"
#include "services/PromoServerProcess.h"

namespace {

using namespace promo_testing;
using net_testing::Certificate;
using net_testing::TempFolder;

// Runs the real server process against a temporary folder and checks its answers as a client sees
// them. Each test gets its own folder, certificate and server, and SetUp fills the video folder
// before it starts the process. Tests then go through Get, which blocks until the request ends or
// its time runs out, and compare status, text or parsed JSON. The tests after the fixture's own
// start separate processes to check shutdown and exit codes.
class PromoServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(folder.path() / "videos");
        std::ofstream(folder.path() / "videos" / "com.example.ferry.mp4") << "not really a video";
        // This file and notes.txt really exist, so the 404s expected for them below come from
        // their names and not from a missing file.
        std::ofstream(folder.path() / "videos" / ".hidden.mp4") << "hidden";
        std::ofstream(folder.path() / "videos" / "notes.txt") << "text";
        // A fatal failure here makes gtest skip the test body, so no test sends requests to a
        // server that did not start.
        ASSERT_TRUE(server.Start(SampleCatalog(), {"--videos", (folder.path() / "videos").string()}));
    }

    /// GET over TLS, trusting the server's certificate; the request finished.
    std::unique_ptr<platform::WebRequest> Get(const std::string& pathAndQuery) {
        auto request = std::make_unique<platform::WebRequest>(
            server.Origin() + pathAndQuery, platform::WebRequestOptions{.caFile = certificate.cert.string()});
        // The wait is bounded: after 20 seconds the request is returned as it stands, finished or
        // not.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!request->Poll() && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return request;
    }
    static std::vector<std::string> Packages(const std::string& answer) {
        std::vector<std::string> out;
        // Both parse and at throw on an answer of the wrong shape, which gtest reports as a
        // failure of the calling test.
        for (auto& app : nlohmann::json::parse(answer)) out.push_back(app.at("Package"));
        return out;
    }

    // The order of these members matters: the certificate is written into the folder and the
    // server takes both, so the folder must be built first. Destruction runs in reverse, so the
    // folder outlives the server.
    TempFolder folder;
    Certificate certificate = net_testing::MakeCertificate(folder.path(), "promo");
    PromoServerProcess server{folder.path(), certificate};
};

TEST_F(PromoServerTest, AnswersTheAppsOfThePlatformWithoutTheAskersOwn) {
    struct Case {
        std::string query;
        std::vector<std::string> packages;
    };
    // The first two cases differ only in the asker: com.example.boarding is left out of its own
    // list but shown to com.example.other. Platform 7 has no apps and must give an empty array,
    // not an error. The vectors are compared in order.
    for (const Case& c : std::vector<Case>{
             {"pkg=com.example.boarding&plt=1", {"com.example.ferry", "com.example.tram"}},
             {"pkg=com.example.other&plt=1",
              {"com.example.boarding", "com.example.ferry", "com.example.tram"}},
             {"pkg=com.example.boarding&plt=2", {"com.example.ios.only"}},
             {"pkg=com.example.boarding&plt=7", {}},
         }) {
        auto request = Get("/crosspromotion/serve_ads_video.php?" + c.query);
        ASSERT_EQ(request->error(), "") << c.query;
        EXPECT_EQ(Packages(request->text()), c.packages) << c.query;
    }
}

TEST_F(PromoServerTest, AnswersABareArrayWithEveryKeyOfTheRecord) {
    auto request = Get("/crosspromotion/serve_ads_video.php?pkg=com.example.boarding&plt=1");
    ASSERT_EQ(request->error(), "");
    const auto answer = nlohmann::json::parse(request->text());
    ASSERT_TRUE(answer.is_array());
    // Comparing parsed values ignores key order and spacing, but a missing or additional key still
    // fails.
    EXPECT_EQ(answer[0], nlohmann::json::parse(R"({"Platform":1,"Package":"com.example.ferry","Title":"Ferry",
        "Description":"About Ferry","URL":"https://store.example/com.example.ferry",
        "VideoURL":"https://127.0.0.1:8443/videos/com.example.ferry.mp4"})"));
}

TEST_F(PromoServerTest, AVideoAddressOfItsOwnIsAnsweredWithTheServersOrigin) {
    // The server from SetUp has to end before the same object starts again with another catalog.
    // No video folder is passed this time, as the address is only compared and never fetched.
    server.Stop();
    ASSERT_TRUE(server.Start(SampleCatalog("")));
    auto request = Get("/crosspromotion/serve_ads_video.php?pkg=com.example.boarding&plt=1");
    ASSERT_EQ(request->error(), "");
    const auto answer = nlohmann::json::parse(request->text());
    ASSERT_FALSE(answer.empty());
    EXPECT_EQ(answer[0].at("VideoURL"), server.Origin() + "/videos/com.example.ferry.mp4");
    EXPECT_NE(server.port(), 0);
}

TEST_F(PromoServerTest, AMissingOrOversizedParameterGets400WithAJsonError) {
    // In order: no pkg, no plt, neither, a pkg of 256 characters where 255 is the limit, a number
    // with a trailing letter, and two numbers of 12 and 11 digits, both above the 32-bit maximum
    // of 2147483647.
    const std::vector<std::string> queries = {"plt=1",
                                              "pkg=a",
                                              "",
                                              "pkg=" + std::string(256, 'p') + "&plt=1",
                                              "pkg=a&plt=1x",
                                              "pkg=a&plt=123456789012",
                                              "pkg=a&plt=99999999999"};
    for (const std::string& query : queries) {
        auto request = Get("/crosspromotion/serve_ads_video.php?" + query);
        EXPECT_EQ(request->status(), 400) << query;
        // With exceptions off, a body that is not JSON gives a discarded value, for which
        // is_object is false. The check below then fails for that query and the loop goes on to
        // the next.
        const auto body = nlohmann::json::parse(request->text(), nullptr, false);
        EXPECT_TRUE(body.is_object() && body.contains("error")) << query << ": " << request->text();
    }
    // The longest package id allowed still gets an answer.
    EXPECT_EQ(Get("/crosspromotion/serve_ads_video.php?pkg=" + std::string(255, 'p') + "&plt=1")->status(),
              200);
}

TEST_F(PromoServerTest, ServesVideoFilesFromItsFolderOnly) {
    auto video = Get("/videos/com.example.ferry.mp4");
    EXPECT_EQ(video->error(), "");
    EXPECT_EQ(video->text(), "not really a video");
    // "%2e%2e" is ".." percent-encoded, so leaving the folder must fail in either spelling.
    for (const char* path : {"/videos/.hidden.mp4", "/videos/notes.txt", "/videos/missing.mp4",
                             "/videos/../catalog.json", "/videos/%2e%2e/catalog.json", "/catalog.json"})
        EXPECT_EQ(Get(path)->status(), 404) << path;
}

TEST_F(PromoServerTest, WritesOneLogLinePerRequest) {
    Get("/crosspromotion/serve_ads_video.php?pkg=a&plt=1");
    Get("/crosspromotion/serve_ads_video.php?plt=1");
    Get("/nothing");
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the log line follows the answer
    const std::string log = server.Log();
    // The count is exact, so any additional line in the log, such as a start message, would fail
    // this too.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 3) << log;
    EXPECT_NE(log.find("-> 400"), std::string::npos) << log;
}

// A SIGTERM that comes before the server listens, or just as it starts to, must still stop it.
TEST(PromoServerStop, ASigtermAtAnyMomentStopsTheServer) {
    TempFolder folder;
    const Certificate certificate = net_testing::MakeCertificate(folder.path(), "promo");
    // Each delay needs a new process, since Stop ends the old one. The delays spread the signal
    // over the first 50 ms of startup.
    for (int delay : {0, 1, 2, 3, 5, 8, 12, 20, 30, 50}) {
        PromoServerProcess server(folder.path(), certificate);
        ASSERT_TRUE(server.Launch(SampleCatalog()));
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        EXPECT_TRUE(server.Stop()) << "SIGTERM " << delay << " ms after the start";
    }
    for (int run = 0; run < 10; ++run) {
        PromoServerProcess server(folder.path(), certificate);
        ASSERT_TRUE(server.Start(SampleCatalog()));
        EXPECT_TRUE(server.Stop()) << "SIGTERM as soon as it listens, run " << run;
    }
}

// The exit codes tell two kinds of failure apart: 2 for a bad command line, here a missing --key
// or a port above 65535, and 1 for files whose content cannot be used.
TEST(PromoServerOptions, RefusesToStartWithoutItsFilesOrWithABadCatalog) {
    TempFolder folder;
    const Certificate certificate = net_testing::MakeCertificate(folder.path(), "promo");
    std::ofstream(folder.path() / "bad.json") << "{\"not\": \"an array\"}";
    std::ofstream(folder.path() / "good.json") << SampleCatalog();
    const std::string cert = certificate.cert.string(), key = certificate.key.string();
    EXPECT_EQ(
        PromoServerProcess::RunToExit({"--catalog", (folder.path() / "good.json").string(), "--cert", cert}),
        2);
    EXPECT_EQ(PromoServerProcess::RunToExit({"--catalog", (folder.path() / "good.json").string(), "--cert",
                                             cert, "--key", key, "--port", "70000"}),
              2);
    EXPECT_EQ(PromoServerProcess::RunToExit(
                  {"--catalog", (folder.path() / "bad.json").string(), "--cert", cert, "--key", key}),
              1);
    // The certificate and key are swapped: both paths exist, but neither file holds what its
    // option needs.
    EXPECT_EQ(PromoServerProcess::RunToExit({"--catalog", (folder.path() / "good.json").string(), "--cert",
                                             key, "--key", cert, "--port", "0"}),
              1);
    // A platform code that is not a 32-bit JSON integer makes the catalog bad too.
    const std::string good = SampleCatalog();
    // 4294967297 is 2^32 + 1, which would become a valid 1 if cut to 32 bits, and -2147483649 is
    // one below the 32-bit minimum. 1.0 is a whole number, but JSON parsing keeps it as a float.
    for (const char* platform : {"2.5", "1.0", "4294967297", "-2147483649", "\"1\""}) {
        std::string catalog = good;
        // The searched text is 12 characters long, so offset 11 is its digit: "Platform":1 becomes
        // "Platform":2.5 in the first record alone. This relies on SampleCatalog writing no space
        // after the colon.
        catalog.replace(catalog.find("\"Platform\":1") + 11, 1, platform);
        std::ofstream(folder.path() / "platform.json") << catalog;
        EXPECT_EQ(PromoServerProcess::RunToExit({"--catalog", (folder.path() / "platform.json").string(),
                                                 "--cert", cert, "--key", key}),
                  1)
            << platform;
    }
}

}  // namespace
