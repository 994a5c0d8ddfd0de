/*
 * Rolls the placement record back to just before a given piece was placed, by repeated undos.
 */
#include "core/MouseStatus.h"

#include <algorithm>

#include "core/GameManager.h"
#include "pieces/Drags.h"
#include "platform/scene/Object.h"

namespace game {

void MouseStatus::ClearBlock(const std::vector<Drops*>& drops, Drags& drag) {
    clicked = 0;
    auto it = std::find(blockPlaced.begin(), blockPlaced.end(), &drag.gameObject());
    if (it != blockPlaced.end()) {
        // With moved at 3 and the piece at index 1, clicked is 2: its own placement and the later
        // one.
        clicked = moved - static_cast<int>(it - blockPlaced.begin());
        GameManager* gm = GameManager::Instance();
        for (int i = 0; i < clicked && gm; ++i) gm->Undo();
    }
    for (Drops* cell : drops) {
        auto taken = std::find(whereToDrop.begin(), whereToDrop.end(), cell);
        if (taken != whereToDrop.end()) whereToDrop.erase(taken);
    }
}

}  // namespace game
