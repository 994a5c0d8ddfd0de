#pragma once
// The game's music: one tune in two arrangements, each a loop that wraps round without a seam.
// MusicLoop is the everyday piece, 48 bars at 120 beats a minute (96 s): an intro, the tune, a second
// theme, the tune again with a counter-line, a quiet arpeggiated middle, the tune an octave up and a
// turnaround into the intro. RushHourLoop is the rush-hour stages' arrangement: the same themes a tone
// higher at 150 beats a minute over a driving bass and four-on-the-floor drums (32 bars, 51.2 s).

#include "Track.h"

namespace soundgen {

Track MusicLoop();
Track RushHourLoop();

}  // namespace soundgen
