#pragma once
// Starts the outside SDKs at launch, hands the ads manager to the game core, caps the frame rate,
// switches the log on only in debug builds, and keeps the list of apps to promote: cached under
// "cpvideo", refreshed from the promotion server, and shown one at a time in the main menu's panel.

#include <memory>
#include <optional>
#include <string>

#include "ads/B_App.h"
#include "ads/B_Apps.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/sdk/AnalyticsSdk.h"
#include "platform/sdk/AttributionSdk.h"
#include "platform/sdk/SocialSdk.h"

namespace game {

class AdsManager;
class CPVideo;

/// Where the promotion server is: its https address ("https://host:port", no path) and, for our own
/// server's self-signed certificate, a CA file to trust in place of the system's (empty: the system's).
struct PromotionServer {
    std::string address;
    std::string caFile;
};

class SDKController : public platform::Component {
public:
    static constexpr const char* kPath = "crosspromotion/serve_ads_video.php";
    static constexpr const char* kCacheKey = "cpvideo";

    explicit SDKController(PromotionServer server = {});

    AdsManager* adsManager = nullptr;  ///< set in the scene
    std::string ATTRIBUTION_SDK_KEY;   ///< from the settings; no built-in value
    std::string ATTRIBUTION_PACKAGE_ANDROID;
    std::string ATTRIBUTION_ID_IOS;  ///< not read on this platform
    CPVideo* cpVideo = nullptr;      ///< may be absent

private:
    std::string urlAds;

public:
    std::string packageApp;
    std::optional<B_Apps> cpApps;

private:
    B_App currentCpApp;
    static inline SDKController* instance = nullptr;

public:
    int platform = 1;

private:
    bool isLoaded = false;
    int roll = 0;

public:
    /// The outside SDKs; local implementations that log unless the scene puts others here before Awake.
    std::shared_ptr<::platform::SocialSdk> socialSdk;
    std::shared_ptr<::platform::AnalyticsSdk> analyticsSdk;
    std::shared_ptr<::platform::AttributionSdk> attributionSdk;

    /// The stored controller; else the first in the scene; else one made on a new object "SDKController".
    static SDKController* Instance();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void Init();
    /// Starts one fetch of the app list.
    void LoadCPVideo();
    /// Makes sure a list is on its way, then plays one app's video in the panel.
    void ShowCPVideo();
    void HideCPVideo();

    /// The address the fetch asks: urlAds?pkg=<packageApp, escaped>&plt=<platform>.
    std::string RequestAddress() const;
    const B_App& CurrentApp() const { return currentCpApp; }
    bool IsLoaded() const { return isLoaded; }
    int Roll() const { return roll; }
    /// Fetches started and not yet finished.
    int FetchesInFlight() const { return fetchesInFlight; }

private:
    ::platform::Routine Fetch();
    /// Parses the wrapped text into cpApps; false (and one log line naming `source`) when it does not.
    bool AdoptList(const std::string& wrapped, const char* source);

    std::string caFile;
    bool hasServer = false;
    bool saidNoServer = false;
    int fetchesInFlight = 0;
    static inline unsigned long long instanceGeneration = 0;
};

}  // namespace game
