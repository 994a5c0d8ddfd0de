// The promotion as a static site (promo-server --write-site) behind Debian's nginx on loopback: the same
// answers, content types and ranges as promo-server gives, so the game fetches from either unchanged.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "services/HttpsGet.h"
#include "services/NginxProcess.h"

namespace {

using namespace promo_testing;
using net_testing::TempFolder;

// Every occurrence is swapped, and the search resumes after the inserted text, so a `to` that
// contains `from` is not expanded again: "aa" with "a" to "ab" gives "abab". `from` must not be
// empty, since an empty match is found at every position and the loop would never end.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

TEST(PromoSite, NginxServingTheSiteAnswersAsTheServerDoes) {
    TempFolder folder;
    const auto certificate = net_testing::MakeCertificate(folder.path(), "promo");
    const fs::path videos = folder.path() / "videos";
    fs::create_directories(videos);
    // The temporary stream closes at the end of the statement, so all 47 bytes are on disk before
    // either server reads them.
    std::ofstream(videos / "com.example.ferry.mp4") << "not really a video, but twenty-odd bytes of one";
    std::ofstream(folder.path() / "secret.mp4") << "outside";
    fs::create_symlink(folder.path() / "secret.mp4", videos / "leak.mp4");
    PromoServerProcess server(folder.path(), certificate);
    ASSERT_TRUE(server.Start(SampleCatalog(""), {"--videos", videos.string()}));

    // Constructed before the site is written because the list holds absolute clip addresses, so
    // WriteSite needs this origin before nginx starts.
    NginxProcess nginx(folder.path() / "nginx");
    const fs::path site = folder.path() / "site";
    ASSERT_EQ(WriteSite(site, SampleCatalog(""), videos, nginx.Origin()), 0);
    EXPECT_FALSE(fs::exists(site / "videos" / "leak.mp4")) << "a symlink out of the folder is not copied";
    std::string why;
    // An nginx that does not start skips only the comparison; the checks on the written folder
    // have already run.
    if (!nginx.Start(site, certificate.cert, certificate.key, why)) GTEST_SKIP() << why;

    const std::string ca = certificate.cert.string();
    const std::string query = "/crosspromotion/serve_ads_video.php?pkg=com.example.boarding&plt=1";
    const Answer fromServer = HttpsGet(server.Origin() + query, ca);
    const Answer fromSite = HttpsGet(nginx.Origin() + query, ca);
    ASSERT_EQ(fromSite.status, 200) << fromSite.error;
    EXPECT_EQ(fromSite.contentType, fromServer.contentType);
    EXPECT_EQ(fromSite.body, Replaced(fromServer.body, server.Origin(), nginx.Origin()))
        << "the same list, its clips at the site's own address";

    // Of the 47 bytes, "3-9" covers 7, both ends included, and "20-" the last 27.
    for (const std::string& range : {std::string(), std::string("3-9"), std::string("20-")}) {
        SCOPED_TRACE("range [" + range + "]");
        const Answer clipFromServer = HttpsGet(server.Origin() + "/videos/com.example.ferry.mp4", ca, range);
        const Answer clipFromSite = HttpsGet(nginx.Origin() + "/videos/com.example.ferry.mp4", ca, range);
        EXPECT_EQ(clipFromSite.status, clipFromServer.status);
        // Pinned to a literal too, as two equally wrong types would pass the comparison below.
        EXPECT_EQ(clipFromSite.contentType, "video/mp4");
        EXPECT_EQ(clipFromSite.contentType, clipFromServer.contentType);
        EXPECT_EQ(clipFromSite.contentRange, clipFromServer.contentRange);
        EXPECT_EQ(clipFromSite.body, clipFromServer.body);
    }
    // The server's own folder does hold the leak.mp4 link, so there the 404 has to come from
    // refusing to follow it.
    for (const char* path : {"/videos/leak.mp4", "/videos/missing.mp4", "/catalog.json"}) {
        EXPECT_EQ(HttpsGet(nginx.Origin() + path, ca).status, 404) << path;
        EXPECT_EQ(HttpsGet(server.Origin() + path, ca).status, 404) << path;
    }
}

}  // namespace
