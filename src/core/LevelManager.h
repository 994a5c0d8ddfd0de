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

    /// The stages the game has, as the scene listed them from the stage files; 0 without a stage list.
    static int StageCount() {
        const LevelManager* levels = Instance();
        return levels ? static_cast<int>(levels->levelList.size()) : 0;
    }
};

}  // namespace game
