#pragma once
// Helpers for audio tests: a sound card that exists everywhere (OpenAL Soft's "No Output" backend,
// which mixes into nothing, so the real OpenAL paths run on build machines too) and clips made in memory.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/scene/Scene.h"

namespace audio_test {

/// Adds an AudioDevice on the null backend to the scene; nullptr when OpenAL could not open it (the
/// caller skips). OpenAL reads its backend list once per process, on first use, so every test of the
/// process that opens a device has to come through here.
inline platform::AudioDevice* AddNullDevice(platform::Scene& scene) {
    setenv("ALSOFT_DRIVERS", "null", 1);
    auto& device = scene.AddSystem<platform::AudioDevice>(platform::AudioDevice::Output::Default);
    return device.IsOpen() ? &device : nullptr;
}

/// A silent 16-bit mono clip of exactly `seconds` (at 1000 samples a second).
inline platform::AudioClipPtr SilentClip(const std::string& name, double seconds) {
    auto frames = static_cast<std::size_t>(seconds * 1000 + 0.5);
    return std::make_shared<platform::AudioClip>(name, 1000, 1, 16, std::vector<std::uint8_t>(frames * 2, 0));
}

}  // namespace audio_test
