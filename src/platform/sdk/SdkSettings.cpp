/*
 * Turns settings text into SdkSettings and falls back to the built-in values when it cannot. Load
 * reads the file and passes its text to Parse; only Load knows the folder, so only it resolves
 * caFile. SimulatedNetwork then converts the file's form into the one the simulated network takes.
 */
#include "platform/sdk/SdkSettings.h"

#include <fstream>
#include <sstream>

#include "platform/log/Log.h"
#include "platform/scene/TextResources.h"

namespace platform {

namespace fs = std::filesystem;

fs::path SdkSettings::DefaultFile() { return TextResources::FindDefaultRoot() / "settings.json"; }

SdkSettings SdkSettings::Parse(std::string_view text, const std::string& name) {
    auto read = JsonCodec::Read<SdkSettings>(text);
    if (!read.ok()) {
        Log::Error("settings {}: {}; using the built-in settings", name, read.error());
        return SdkSettings{};
    }
    return read.value();
}

SdkSettings SdkSettings::Load(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Info("settings {}: not found; using the built-in settings", file.string());
        return SdkSettings{};
    }
    std::ostringstream text;
    text << in.rdbuf();
    SdkSettings settings = Parse(text.str(), file.string());
    // An empty caFile must stay empty, or it would become the folder's path. With
    // "conf/settings.json", "ca.pem" becomes "conf/ca.pem".
    if (!settings.promotion.caFile.empty() && fs::path(settings.promotion.caFile).is_relative())
        settings.promotion.caFile = (file.parent_path() / settings.promotion.caFile).string();
    return settings;
}

SimulatedAdSettings SdkSettings::SimulatedNetwork(unsigned seed) const {
    SimulatedAdSettings out;
    // On an unknown name ParseFill leaves out.fill alone, so the default of SimulatedAdSettings
    // stands.
    if (!ParseFill(simulatedAds.fill, out.fill))
        Log::Error("settings: simulatedAds.fill \"{}\" is not always, never or flaky; using always",
                   simulatedAds.fill);
    out.failureChance = simulatedAds.failureChance;
    out.loadDelay = simulatedAds.loadDelay;
    out.interstitialMinSeconds = simulatedAds.interstitialMinSeconds;
    out.rewardedSeconds = simulatedAds.rewardedSeconds;
    out.eventsOnWorkerThread = simulatedAds.workerThread;
    out.seed = seed;
    return out;
}

}  // namespace platform
