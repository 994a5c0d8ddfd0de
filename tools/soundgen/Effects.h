#pragma once
// The game's sixteen sound effects, one function each. They are short, start and end at silence, and
// differ in pitch, rhythm and colour so a player tells them apart without looking.

#include "Track.h"

namespace soundgen {

double NoteFrequency(int midiNote);  ///< 69 is A4 = 440 Hz

Track Click();         ///< a button press
Track PlacementPop();  ///< a piece lands on its seats (with PlacementThud)
Track ArrivalChime();  ///< the train pulls in
Track DepartureWhistle();
Track PauseBlip();
Track SoftTick();       ///< spare, gentle
Track PlacementThud();  ///< the weight of a placed piece, under PlacementPop
Track ResultFanfare();
Track OneStar();
Track SoftChime();  ///< spare, gentle
Track LockedBuzz();
Track SoftBlip();  ///< spare, gentle
Track SoftRise();  ///< spare, gentle
Track TwoStars();
Track ThreeStars();
Track BumpSqueak();  ///< a walking person brushes a seated one

}  // namespace soundgen
