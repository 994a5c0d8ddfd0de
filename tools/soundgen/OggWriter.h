#pragma once
// Writes a track as Ogg Vorbis (mono, the track's rate), the game's shipped format: a tenth or less of
// the WAV's size, decoded by the game with stb_vorbis on the desktop and in the browser alike. A track
// that does not loop gets 5.8 ms of silence in front, where the codec's noise before a sharp attack
// goes unheard; a looping one is written sample for sample, so its seam stays where it was.

#include <filesystem>

#include "Track.h"

namespace soundgen {

/// `quality` is libvorbis's variable-bitrate scale [Limit: -0.1 .. 1]. The same track always gives the
/// same bytes. False when the file cannot be written.
bool WriteOgg(const std::filesystem::path& file, const Track& track, float quality);

}  // namespace soundgen
