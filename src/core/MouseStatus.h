#pragma once
// The placement record: every placement of the current train, so that it can be taken back and counted.
// Entry k of blockPlaced, lastPos and placed describes the k-th placed piece; lastPosChild and the
// placed part of whereToDrop hold one entry per person, piece after piece, so undo works from the ends.

#include <vector>

#include "platform/math/Vec3.h"
#include "platform/scene/Component.h"

namespace platform {
class Object;
}

namespace game {

class Drops;
class Drags;

class MouseStatus : public platform::Component {
public:
    static inline MouseStatus* Instance = nullptr;

    std::vector<Drops*> whereToDropTemp;         ///< candidate list: free cells under the held piece's ghosts
    std::vector<Drops*> whereToDrop;             ///< taken list: arrival's taken cells, then placed people's
    platform::Object* currentObject = nullptr;   ///< the piece being dragged
    std::vector<platform::Object*> blockPlaced;  ///< placed pieces, oldest first
    std::vector<platform::Vec3> lastPos;         ///< each placed piece's waiting position
    std::vector<platform::Vec3> lastPosChild;    ///< each placed person's position at the drop
    std::vector<int> placed;                     ///< each placed piece's number of people
    int moved = 0;                               ///< placements that stand
    int checkWin = 0;                            ///< placements whose first person has arrived
    int pieceMoved = 0;                          ///< placements, for the train reset
    int clicked = 0;                             ///< undos the last take-back asked for

    void Awake() override { Instance = this; }
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }

    /// Takes back what must go before `drag` can be moved again: every placement from its own onwards
    /// (when undo is allowed), then its cells from the taken list.
    void ClearBlock(const std::vector<Drops*>& drops, Drags& drag);
};

}  // namespace game
