#pragma once
// A grid cell on the train floor (cells 1 to 30, named Grid01 to Grid30). A cell keeps no state of its
// own: whether it is taken or under a ghost lives in the placement record's two lists. Enter and Exit,
// called by the ghosts' casts, keep the candidate list up to date.

#include "core/Singleton.h"

namespace game {

class Drops : public Singleton<Drops> {
public:
    /// A ghost's cast started hitting this cell: a free cell joins the candidate list (once per ghost).
    void Enter();
    /// A ghost's cast stopped hitting this cell: its first entry leaves the candidate list.
    void Exit();
};

}  // namespace game
