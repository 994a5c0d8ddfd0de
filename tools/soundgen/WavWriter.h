#pragma once
// Writes a track as a 16-bit mono PCM WAV file.

#include <filesystem>

#include "Track.h"

namespace soundgen {

/// False when the file cannot be written.
bool WriteWav(const std::filesystem::path& file, const Track& track);

}  // namespace soundgen
