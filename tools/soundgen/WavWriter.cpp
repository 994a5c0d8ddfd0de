/*
 * Builds the complete file in memory, a 44-byte header and then the samples, and writes it in one
 * go over any existing file.
 */
#include "WavWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <string_view>
#include <vector>

namespace soundgen {
namespace {

void Put(std::vector<char>& out, std::string_view text) { out.insert(out.end(), text.begin(), text.end()); }
// Lowest byte first, as WAV requires: 44100 in four bytes is 44 AC 00 00.
void Put(std::vector<char>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

bool WriteWav(const std::filesystem::path& file, const Track& track) {
    const auto& samples = track.samples();
    auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<char> out;
    out.reserve(44 + dataBytes);
    Put(out, "RIFF");
    // The RIFF size leaves out its own first 8 bytes, so the header counts as 36.
    Put(out, 36 + dataBytes, 4);
    Put(out, "WAVE");
    Put(out, "fmt ");
    Put(out, 16, 4);
    Put(out, 1, 2);  // PCM
    Put(out, 1, 2);  // mono
    Put(out, kRate, 4);
    Put(out, kRate * 2, 4);  // bytes per second
    Put(out, 2, 2);          // bytes per frame
    Put(out, 16, 2);         // bits per sample
    Put(out, "data");
    Put(out, dataBytes, 4);
    for (float s : samples) {
        // Clamping comes first because a louder sample would not fit 16 bits; 0.6 becomes 19660.
        auto value = static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
        Put(out, static_cast<std::uint16_t>(value), 2);
    }
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    stream.write(out.data(), static_cast<std::streamsize>(out.size()));
    // A failed open makes the write do nothing and gives false here.
    return static_cast<bool>(stream);
}

}  // namespace soundgen
