// The TLS fetch against real TLS servers on loopback: what succeeds, and every way it must fail.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>

#include "platform/net/TestCertificate.h"
#include "platform/net/TlsResponder.h"
#include "platform/net/WebRequest.h"
#include "support/LibrariesMapped.h"

namespace {

using namespace net_testing;
using platform::WebRequest;
using platform::WebRequestOptions;

// Gives each test its own certificate and running TLS server. The order of the members matters:
// the folder must exist before the certificate is written into it, and the server loads both files
// as it is constructed. Destruction runs the other way, so the server's thread is joined before
// the folder is removed.
class WebRequestTest : public ::testing::Test {
protected:
    /// Polls as a frame loop would, one poll a millisecond; returns the number of polls it took.
    static int Finish(WebRequest& request) {
        int polls = 0;
        // A request that never finishes fails the check below after 30 s instead of hanging the
        // run.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!request.Poll() && std::chrono::steady_clock::now() < giveUp) {
            ++polls;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_TRUE(request.isDone());
        // The loop counts only polls that returned false, so the last one is added here: a request
        // done at its first poll gives 1.
        return polls + 1;
    }
    // The server's certificate is self-signed, so it doubles as the CA file that vouches for it.
    WebRequestOptions Trusting() const { return {.caFile = certificate.cert.string()}; }

    TempFolder folder;
    Certificate certificate = MakeCertificate(folder.path(), "server");
    TlsResponder server{certificate};
};

TEST_F(WebRequestTest, FetchesTheAnswerFromATrustedServer) {
    server.Answer(200, R"([{"Title":"A"}])");
    WebRequest request(server.Address("/list?pkg=a&plt=1"), Trusting());
    Finish(request);
    EXPECT_EQ(request.error(), "");
    EXPECT_EQ(request.status(), 200);
    EXPECT_EQ(request.text(), R"([{"Title":"A"}])");
    // The responder notes the request line before it sends its answer, so a request that succeeded
    // is already in the list.
    ASSERT_EQ(server.requestLines().size(), 1u);
    EXPECT_EQ(server.requestLines()[0], "GET /list?pkg=a&plt=1 HTTP/1.1");
}

TEST_F(WebRequestTest, RefusesAServerItCannotVerify) {
    server.Answer(200, "[]");
    // Made for the same address and name as the server's own, so a refusal cannot be put down to a
    // wrong host name.
    const Certificate stranger = MakeCertificate(folder.path(), "stranger");
    for (const std::string& caFile : {stranger.cert.string(), std::string()}) {  // another CA; the system's
        WebRequest request(server.Address(), {.caFile = caFile});
        Finish(request);
        EXPECT_NE(request.error(), "") << "trusting " << (caFile.empty() ? "the system's CAs" : caFile);
        EXPECT_EQ(request.text(), "");
    }
}

TEST_F(WebRequestTest, RefusesPlainHttpAndOtherSchemes) {
    const std::vector<std::string> addresses = {"http://127.0.0.1:" + std::to_string(server.port()) + "/",
                                                "file:///etc/passwd"};
    for (const std::string& address : addresses) {
        WebRequest request(address, Trusting());
        Finish(request);
        EXPECT_NE(request.error(), "") << address;
        EXPECT_EQ(request.text(), "") << address;
    }
    EXPECT_TRUE(server.requestLines().empty());
}

TEST_F(WebRequestTest, ASilentServerTimesOutWithoutBlockingThePolls) {
    server.StaySilent();
    auto options = Trusting();
    options.timeoutSeconds = 1;
    WebRequest request(server.Address(), options);
    const int polls = Finish(request);
    // With a millisecond's sleep between polls, a timeout of 1 s leaves room for several hundred;
    // a poll that blocked until the timeout would leave just one or two.
    EXPECT_GT(polls, 100) << "a poll waited for the network";
    EXPECT_NE(request.error().find("within 1 s"), std::string::npos) << request.error();
}

TEST_F(WebRequestTest, AnAnswerOverTheLimitIsAnError) {
    struct Case {
        size_t bytes;
        bool announced;
        bool ok;
    };
    const size_t limit = 1 << 20;
    // The limit is inclusive: 1048576 bytes pass and 1048577 fail. Without a Content-Length the
    // client cannot know the size beforehand, so the excess shows only as the body arrives.
    for (const Case c : {Case{limit, true, true}, Case{limit + 1, true, false}, Case{limit + 1, false, false},
                         Case{3 * limit, false, false}}) {
        server.Answer(200, std::string(c.bytes, 'x'), c.announced);
        WebRequest request(server.Address(), Trusting());
        Finish(request);
        SCOPED_TRACE(testing::Message()
                     << c.bytes << " bytes, length " << (c.announced ? "announced" : "not announced"));
        EXPECT_EQ(request.error().empty(), c.ok) << request.error();
        EXPECT_EQ(request.text().size(), c.ok ? c.bytes : 0u);
    }
}

TEST_F(WebRequestTest, AnHttpErrorStatusIsAnError) {
    server.Answer(500, R"({"error":"down"})");
    WebRequest request(server.Address(), Trusting());
    Finish(request);
    EXPECT_EQ(request.error(), "HTTP status 500");
    EXPECT_EQ(request.status(), 500);
}

TEST_F(WebRequestTest, NothingListeningIsAnError) {
    WebRequest request("https://127.0.0.1:1/", Trusting());
    Finish(request);
    EXPECT_NE(request.error(), "");
}

}  // namespace

namespace {

// The transfers share one network thread: one dropped mid-flight must neither take the others with it
// nor leave the thread stuck, and requests in flight together each get their own answer.
TEST_F(WebRequestTest, ARequestDroppedInFlightLeavesTheOthersAnswered) {
    server.StaySilent();
    auto dropped = std::make_unique<WebRequest>(server.Address("/silent"), Trusting());
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // its handshake done, its answer awaited
    dropped.reset();

    TlsResponder second{certificate};
    second.Answer(200, "[1]");
    std::vector<std::unique_ptr<WebRequest>> requests;
    for (int i = 0; i < 4; ++i)
        requests.push_back(std::make_unique<WebRequest>(second.Address(), Trusting()));
    for (auto& request : requests) {
        Finish(*request);
        EXPECT_EQ(request->error(), "");
        EXPECT_EQ(request->text(), "[1]");
    }
}

// libcurl is opened by the first request: a run whose settings name no promotion server never maps it
// or the thirty libraries it brings; one that fetches (here from a port where nothing listens) does.
TEST(WebRequestLibrary, OnlyARunThatFetchesMapsLibcurl) {
    struct Case {
        const char* server;
        bool mapsCurl;
    };
    for (const Case& c : {Case{"", false}, Case{"https://127.0.0.1:1", true}}) {
        SCOPED_TRACE(c.server);
        TempFolder folder;
        const std::filesystem::path settings = folder.path() / "settings.json";
        std::ofstream(settings) << R"({"promotion": {"server": ")" << c.server << R"(", "caFile": ""}})";
        const std::string mapped = testing_support::LibrariesMapped(
            folder.path(), "--headless --seconds 0.5 --settings '" + settings.string() + "'");
        ASSERT_NE(mapped.find("libSDL2"), std::string::npos) << "the loader wrote nothing to read";
        EXPECT_EQ(mapped.find("libcurl") != std::string::npos, c.mapsCurl);
    }
}

}  // namespace
