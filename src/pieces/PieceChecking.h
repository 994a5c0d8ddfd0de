#pragma once
// The room check: does variant v fit anywhere in a 3 × 8 room of free and taken cells? Callers fill
// `grid` (true for a free cell), clear `isMoveAvail`, call GridCheck and read the flag. The footprints
// themselves are PieceFootprints'.

#include "pieces/PieceFootprints.h"
#include "platform/scene/Component.h"

namespace game {

class PieceChecking : public platform::Component {
public:
    static inline PieceChecking* Instance = nullptr;

    PieceFootprints::RoomGrid grid{};  ///< [row 0..2][column 0..7]; all taken at construction
    bool isMoveAvail = false;          ///< set by a check that finds a fit; never cleared by one

    void Start() override { Instance = this; }
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }

    /// Sets isMoveAvail when the variant fits somewhere; a number outside 1..20 changes nothing.
    void GridCheck(int varCheck);

private:
    int x = 0;  ///< anchor column of the last fit
    int y = 0;  ///< anchor row of the last fit
};

}  // namespace game
