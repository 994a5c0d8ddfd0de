#pragma once
// One entry of the stage list: the number on its button and whether it can be chosen.

namespace game {

struct Level {
    int levelText = 0;
    bool isUnlock = false;
};

}  // namespace game
