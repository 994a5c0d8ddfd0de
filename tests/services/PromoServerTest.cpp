// The real promo-server over TLS on loopback: the app list it answers, the 400s, the videos, its log.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "platform/net/WebRequest.h"
#include "services/HttpsGet.h"
#include "services/PromoServerProcess.h"

namespace {

using namespace promo_testing;
using net_testing::Certificate;
using net_testing::TempFolder;

// Googletest builds a new fixture for each test, so every test has its own folder, certificate and
// running server, and files or restarts in one test do not reach another.
class PromoServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(folder.path() / "videos");
        // The first file is the one that may be served. The other two really exist in the folder
        // as well, so a 404 for them comes from their names and not from a missing file.
        std::ofstream(folder.path() / "videos" / "com.example.ferry.mp4") << "not really a video";
        std::ofstream(folder.path() / "videos" / ".hidden.mp4") << "hidden";
        std::ofstream(folder.path() / "videos" / "notes.txt") << "text";
        // Start returns only once the server has reported its port, so a test can send requests at
        // once. A failed assertion here keeps the test body from running.
        ASSERT_TRUE(server.Start(SampleCatalog(), {"--videos", (folder.path() / "videos").string()}));
    }

    /// GET over TLS, trusting the server's certificate; the request finished.
    std::unique_ptr<platform::WebRequest> Get(const std::string& pathAndQuery, double timeoutSeconds = 10) {
        auto request = std::make_unique<platform::WebRequest>(
            server.Origin() + pathAndQuery, platform::WebRequestOptions{.caFile = certificate.cert.string(),
                                                                        .timeoutSeconds = timeoutSeconds});
        // This limit lies above the request timeouts used here (10 s and 3 s), so normally the
        // request ends by itself. It only keeps the loop from spinning forever; a request still
        // unfinished at that point is returned as it is.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!request->Poll() && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return request;
    }
    // Keeps the order of the answer, so the comparisons also check the order of the apps. Text
    // that is not JSON, or a record without "Package", throws and fails the test.
    static std::vector<std::string> Packages(const std::string& answer) {
        std::vector<std::string> out;
        for (auto& app : nlohmann::json::parse(answer)) out.push_back(app.at("Package"));
        return out;
    }

    // The order of these members matters: the certificate is made inside the folder, and the
    // server takes both. Destruction runs in reverse, so the server is stopped before the folder
    // object goes.
    TempFolder folder;
    Certificate certificate = net_testing::MakeCertificate(folder.path(), "promo");
    PromoServerProcess server{folder.path(), certificate};
};

TEST_F(PromoServerTest, AnswersTheAppsOfThePlatformWithoutTheAskersOwn) {
    struct Case {
        std::string query;
        std::vector<std::string> packages;
    };
    // The expected lists follow the catalog's order. An asker that is not in the catalog gets all
    // three apps of platform 1, and a platform without apps gives an empty array, not an error.
    for (const Case& c : std::vector<Case>{
             {"pkg=com.example.boarding&plt=1", {"com.example.ferry", "com.example.tram"}},
             {"pkg=com.example.other&plt=1",
              {"com.example.boarding", "com.example.ferry", "com.example.tram"}},
             {"pkg=com.example.boarding&plt=2", {"com.example.ios.only"}},
             {"pkg=com.example.boarding&plt=7", {}},
         }) {
        auto request = Get("/crosspromotion/serve_ads_video.php?" + c.query);
        // A fatal assertion, because parsing the text of a failed request would throw and hide the
        // real error.
        ASSERT_EQ(request->error(), "") << c.query;
        EXPECT_EQ(Packages(request->text()), c.packages) << c.query;
    }
}

TEST_F(PromoServerTest, AnswersABareArrayWithEveryKeyOfTheRecord) {
    auto request = Get("/crosspromotion/serve_ads_video.php?pkg=com.example.boarding&plt=1");
    ASSERT_EQ(request->error(), "");
    const auto answer = nlohmann::json::parse(request->text());
    ASSERT_TRUE(answer.is_array());
    // Boarding comes first in the catalog but is the asker, so index 0 is Ferry. The comparison
    // ignores key order but fails on a missing or extra key. The video address keeps port 8443
    // from the catalog although the server listens elsewhere: a full address passes through
    // unchanged.
    EXPECT_EQ(answer[0], nlohmann::json::parse(R"({"Platform":1,"Package":"com.example.ferry","Title":"Ferry",
        "Description":"About Ferry","URL":"https://store.example/com.example.ferry",
        "VideoURL":"https://127.0.0.1:8443/videos/com.example.ferry.mp4"})"));
}

TEST_F(PromoServerTest, AVideoAddressOfItsOwnIsAnsweredWithTheServersOrigin) {
    // The fixture's server must end first, since a second Start overwrites the stored process id
    // and pipe and would leave the first process running. The new server picks its port afresh, so
    // Origin() is read only after Start.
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
    // In order: no package, no platform, neither, a package one character over the limit of 255, a
    // number with a trailing letter, and two numbers too large for 32 bits.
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
        // With exceptions turned off, a body that is not JSON becomes a discarded value, for which
        // is_object() is false. The expectation then fails and prints the query and the text.
        const auto body = nlohmann::json::parse(request->text(), nullptr, false);
        EXPECT_TRUE(body.is_object() && body.contains("error")) << query << ": " << request->text();
    }
    // The longest package id allowed still gets an answer.
    EXPECT_EQ(Get("/crosspromotion/serve_ads_video.php?pkg=" + std::string(255, 'p') + "&plt=1")->status(),
              200);
}

TEST_F(PromoServerTest, ServesVideoFilesFromItsFolderOnly) {
    // The catalog lies one level above the videos folder, where the server's start wrote it, so
    // the paths with ".." and its encoded form "%2e%2e" name a file that exists.
    auto video = Get("/videos/com.example.ferry.mp4");
    EXPECT_EQ(video->error(), "");
    EXPECT_EQ(video->text(), "not really a video");
    for (const char* path : {"/videos/.hidden.mp4", "/videos/notes.txt", "/videos/missing.mp4",
                             "/videos/../catalog.json", "/videos/%2e%2e/catalog.json", "/catalog.json"})
        EXPECT_EQ(Get(path)->status(), 404) << path;
}

TEST_F(PromoServerTest, NoSymlinkLeadsOutOfTheVideosFolder) {
    // All the links end in ".mp4", so their names alone give no reason to refuse them. The first
    // two reach the same outside file by an absolute and a relative target, and the third points
    // at a directory.
    std::ofstream(folder.path() / "secret.mp4") << "outside";
    fs::create_symlink(folder.path() / "secret.mp4", folder.path() / "videos" / "leak.mp4");
    fs::create_symlink("../secret.mp4", folder.path() / "videos" / "relative.mp4");
    fs::create_symlink(folder.path(), folder.path() / "videos" / "up.mp4");
    // A relative target is resolved from the link's own folder, so this one stays inside and must
    // still be served.
    fs::create_symlink("com.example.ferry.mp4", folder.path() / "videos" / "alias.mp4");

    for (const char* path : {"/videos/leak.mp4", "/videos/relative.mp4", "/videos/up.mp4"})
        EXPECT_EQ(Get(path)->status(), 404) << path;
    EXPECT_EQ(Get("/videos/alias.mp4")->text(), "not really a video") << "a symlink within the folder";
}

// A video is streamed from its file: a clip larger than any answer held in memory is served, and a
// player's Range request gets just those bytes.
TEST_F(PromoServerTest, VideosAreStreamedWithRangeRequestsAnswered) {
    // The file is made while the server is already running, so it must be found without a restart.
    const fs::path big = folder.path() / "videos" / "long.mp4";
    const uintmax_t size = 100ull << 20;
    { std::ofstream(big, std::ios::binary) << "head"; }
    // The inner blocks close each stream, so "head" is on file before the resize and "tail" lands
    // after it. With a size of 104857600, the resize gives 104857596 bytes and the append adds the
    // last four.
    fs::resize_file(big, size - 4);  // sparse: no 100 MiB written to the disk
    { std::ofstream(big, std::ios::binary | std::ios::app) << "tail"; }
    const std::string address = server.Origin() + "/videos/long.mp4", ca = certificate.cert.string();

    // An open range: "104857596-" asks for everything from that offset on. The last byte has index
    // size - 1, so the expected header is "bytes 104857596-104857599/104857600".
    const Answer end = HttpsGet(address, ca, std::to_string(size - 4) + "-");
    EXPECT_EQ(end.status, 206) << end.error;
    EXPECT_EQ(end.body, "tail");
    EXPECT_EQ(end.contentRange, "bytes " + std::to_string(size - 4) + "-" + std::to_string(size - 1) + "/" +
                                    std::to_string(size));
    EXPECT_EQ(end.contentType, "video/mp4");
    // Both ends of a range count, so 0-3 is four bytes.
    const Answer start = HttpsGet(address, ca, "0-3");
    EXPECT_EQ(start.status, 206);
    EXPECT_EQ(start.body, "head");
    // Without a range the status is 200 instead of 206, and the whole 100 MiB must arrive within
    // the 20 s timeout of HttpsGet.
    const Answer whole = HttpsGet(address, ca);
    EXPECT_EQ(whole.status, 200) << whole.error;
    EXPECT_EQ(whole.body.size(), size);
}

/// A TCP connection to `port` that sends `bytes` (maybe none) and then nothing: no TLS hello, or half of one.
int SilentConnection(int port, const std::string& bytes) {
    // The descriptor is handed to the caller, who must keep it open as long as the connection
    // should last and then close it.
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    if (connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ADD_FAILURE() << "connect";
    }
    if (!bytes.empty()) {
        EXPECT_EQ(send(s, bytes.data(), bytes.size(), 0), static_cast<ssize_t>(bytes.size()));
    }
    return s;
}

// Connections that never finish a TLS hello each held one of a few workers for ten seconds: sixteen of
// them made a player's request take nine seconds, sixty-four timed it out.
TEST_F(PromoServerTest, SilentConnectionsDoNotStarveARealRequest) {
    std::vector<int> silent;
    for (int i = 0; i < 96; ++i) silent.push_back(SilentConnection(server.port(), ""));
    // Three bytes are less than the five of a TLS record header, so the server cannot yet know how
    // long the record is and has to wait for more.
    for (int i = 0; i < 96; ++i) silent.push_back(SilentConnection(server.port(), "\x16\x03\x01"));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // every one of them accepted or waiting

    for (int i = 0; i < 3; ++i) {
        // The 3 s timeout is well below the ten seconds for which a silent connection could hold a
        // worker, so a request queued behind the 192 open ones fails here.
        auto request = Get("/crosspromotion/serve_ads_video.php?pkg=a&plt=1", 3);
        EXPECT_EQ(request->error(), "") << "request " << i;
    }
    // Closed only after the requests, so the load lasts through all three.
    for (int s : silent) close(s);
}

TEST_F(PromoServerTest, WritesOneLogLinePerRequest) {
    Get("/crosspromotion/serve_ads_video.php?pkg=a&plt=1");
    Get("/crosspromotion/serve_ads_video.php?plt=1");
    Get("/nothing");
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the log line follows the answer
    const std::string log = server.Log();
    // Exactly three, because the fixture sends no request of its own and the "listening on" line
    // goes to stdout, while this log holds only stderr.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 3) << log;
    EXPECT_NE(log.find("-> 400"), std::string::npos) << log;
}

// A SIGTERM that comes before the server listens, or just as it starts to, must still stop it.
TEST(PromoServerStop, ASigtermAtAnyMomentStopsTheServer) {
    TempFolder folder;
    const Certificate certificate = net_testing::MakeCertificate(folder.path(), "promo");
    // The delays are closer together at the start, to hit different moments of the startup. Launch
    // is used because Start would wait until the server listens and so skip the early ones.
    for (int delay : {0, 1, 2, 3, 5, 8, 12, 20, 30, 50}) {
        PromoServerProcess server(folder.path(), certificate);
        ASSERT_TRUE(server.Launch(SampleCatalog()));
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        // Stop returns false when it had to fall back to SIGKILL, so this checks that SIGTERM
        // alone was enough.
        EXPECT_TRUE(server.Stop()) << "SIGTERM " << delay << " ms after the start";
    }
    // Here Start returns as soon as the "listening on" line is read, which puts the signal right
    // after it. Timing varies, hence ten runs.
    for (int run = 0; run < 10; ++run) {
        PromoServerProcess server(folder.path(), certificate);
        ASSERT_TRUE(server.Start(SampleCatalog()));
        EXPECT_TRUE(server.Stop()) << "SIGTERM as soon as it listens, run " << run;
    }
}

TEST(PromoServerOptions, RefusesToStartWithoutItsFilesOrWithABadCatalog) {
    TempFolder folder;
    const Certificate certificate = net_testing::MakeCertificate(folder.path(), "promo");
    std::ofstream(folder.path() / "bad.json") << "{\"not\": \"an array\"}";
    std::ofstream(folder.path() / "good.json") << SampleCatalog();
    const std::string cert = certificate.cert.string(), key = certificate.key.string();
    // Exit code 2 stands for bad options, here a missing key and then a port above 65535; code 1
    // stands for files that are present but unusable. RunToExit waits without a time limit, so a
    // server that wrongly accepted its arguments would hang this test.
    EXPECT_EQ(
        PromoServerProcess::RunToExit({"--catalog", (folder.path() / "good.json").string(), "--cert", cert}),
        2);
    EXPECT_EQ(PromoServerProcess::RunToExit({"--catalog", (folder.path() / "good.json").string(), "--cert",
                                             cert, "--key", key, "--port", "70000"}),
              2);
    EXPECT_EQ(PromoServerProcess::RunToExit(
                  {"--catalog", (folder.path() / "bad.json").string(), "--cert", cert, "--key", key}),
              1);
    // Both files exist and are named, but certificate and key are swapped, so the failure comes
    // from their contents.
    EXPECT_EQ(PromoServerProcess::RunToExit({"--catalog", (folder.path() / "good.json").string(), "--cert",
                                             key, "--key", cert, "--port", "0"}),
              1);
    // A platform code that is not a 32-bit JSON integer makes the catalog bad too.
    const std::string good = SampleCatalog();
    // 4294967297 is 2^32 + 1 and would become a valid 1 if cut to 32 bits; -2147483649 is one
    // below the smallest 32-bit value. 1.0 is refused although it equals a whole number.
    for (const char* platform : {"2.5", "1.0", "4294967297", "-2147483649", "\"1\""}) {
        std::string catalog = good;
        // The key with its quotes and colon takes 11 characters, so this replaces just the digit
        // of the first record and leaves the other records valid.
        catalog.replace(catalog.find("\"Platform\":1") + 11, 1, platform);
        std::ofstream(folder.path() / "platform.json") << catalog;
        EXPECT_EQ(PromoServerProcess::RunToExit({"--catalog", (folder.path() / "platform.json").string(),
                                                 "--cert", cert, "--key", key}),
                  1)
            << platform;
    }
}

}  // namespace
