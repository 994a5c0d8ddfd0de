#pragma once
// The game's music: a cheerful 16-second loop (8 bars at 120 beats a minute) of bass, chords, a melody
// and light drums. It wraps round without a seam, and it is written so that played at double speed
// (the rush-hour stages) it is still music: mid-range parts, no partials that would alias an octave up.

#include "Track.h"

namespace soundgen {

Track MusicLoop();

}  // namespace soundgen
