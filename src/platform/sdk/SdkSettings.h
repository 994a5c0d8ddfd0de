#pragma once
// The settings of the ads, the outside SDKs and the promotion server, read from the settings file
// (resources/settings.json, or the file given with --settings). Ad unit ids, the promotion server's
// address and the package id are plain values; SDK keys are secrets and have no built-in value: the
// shipped file leaves them empty and a release build gets them from its own settings file.
//
// A missing file gives the defaults and one info line; a malformed one gives the defaults and one error
// line naming the file and the place. Unknown keys are ignored, missing keys keep their defaults.
//
//   { "ads":         { "appIdAndroid": ..., "bannerAndroid": ..., "interstitialAndroid": ...,
//                      "rewardedAndroid": ..., "appIdIos": ..., "bannerIos": ..., ... },
//     "simulatedAds": { "fill": "always" | "never" | "flaky", "failureChance": 0.5, "loadDelay": 1.0,
//                       "interstitialMinSeconds": 2, "rewardedSeconds": 5, "workerThread": true },
//     "promotion":   { "server": "https://127.0.0.1:8443", "caFile": "", "package": "..." },
//     "attribution": { "sdkKey": "", "packageAndroid": "", "idIos": "" } }
//
// A relative caFile is taken relative to the settings file's folder. Any thread.

#include <filesystem>
#include <string>

#include "platform/json/JsonCodec.h"
#include "platform/sdk/SimulatedAdNetwork.h"

namespace platform {

struct AdUnitSettings {
    std::string appIdAndroid, bannerAndroid, interstitialAndroid, rewardedAndroid;
    std::string appIdIos, bannerIos, interstitialIos, rewardedIos;
};
PLATFORM_JSON_RECORD(AdUnitSettings, appIdAndroid, bannerAndroid, interstitialAndroid, rewardedAndroid,
                     appIdIos, bannerIos, interstitialIos, rewardedIos)

struct SimulatedAdsFileSettings {
    std::string fill = "always";
    double failureChance = 0.5;
    double loadDelay = 1.0;
    double interstitialMinSeconds = 2.0;
    double rewardedSeconds = 5.0;
    bool workerThread = true;
};
PLATFORM_JSON_RECORD(SimulatedAdsFileSettings, fill, failureChance, loadDelay, interstitialMinSeconds,
                     rewardedSeconds, workerThread)

struct PromotionSettings {
    std::string server;   ///< "https://host[:port]"; empty: no promotion server
    std::string caFile;   ///< PEM file of the CA to trust for it; empty: the system's CAs
    std::string package;  ///< this game's own package id, sent to the server
};
PLATFORM_JSON_RECORD(PromotionSettings, server, caFile, package)

struct AttributionSettings {
    std::string sdkKey;  ///< secret: no built-in value
    std::string packageAndroid;
    std::string idIos;
};
PLATFORM_JSON_RECORD(AttributionSettings, sdkKey, packageAndroid, idIos)

struct SdkSettings {
    AdUnitSettings ads;
    SimulatedAdsFileSettings simulatedAds;
    PromotionSettings promotion;
    AttributionSettings attribution;

    /// resources/settings.json, found as the text resources are.
    static std::filesystem::path DefaultFile();
    /// Reads `file` (see the header comment for what a missing or bad file gives).
    static SdkSettings Load(const std::filesystem::path& file);
    /// Parses settings text; `name` is used in the log line when it is malformed.
    static SdkSettings Parse(std::string_view text, const std::string& name);

    /// The simulated network's settings, with the run's seed. An unknown fill name reads as "always"
    /// (with one log line).
    SimulatedAdSettings SimulatedNetwork(unsigned seed) const;
};
PLATFORM_JSON_RECORD(SdkSettings, ads, simulatedAds, promotion, attribution)

}  // namespace platform
