// The settings reader on any text, and the simulated ad network's settings made from what it read.

#include <spdlog/spdlog.h>

#include <cstdint>
#include <string_view>

#include "platform/log/Log.h"
#include "platform/sdk/SdkSettings.h"

// The reader writes one error line per bad file, which is almost every input here: quiet the game's
// logger (made by its first line) for the run.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::Log::Error("settings fuzzing: the log is off from here on");
    if (auto logger = spdlog::get("boarding")) logger->set_level(spdlog::level::off);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const platform::SdkSettings settings = platform::SdkSettings::Parse(text, "fuzz input");
    settings.SimulatedNetwork(1);
    return 0;
}
