#pragma once
// The stage list, one entry per stage in stage order, configured by the scene; the screen manager reads
// it to build and refresh the stage buttons.

#include <vector>

#include "core/Level.h"
#include "core/Singleton.h"

namespace game {

class LevelManager : public Singleton<LevelManager> {
public:
    std::vector<Level> levelList;
};

}  // namespace game
