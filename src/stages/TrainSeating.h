#pragma once
// One train's seating as the checks and the solver see it (the pieces it hands out, the seats already
// taken), whichever file it came from: the train records and the rush-hour layouts carry the same data
// under differently spelt keys.

#include <algorithm>
#include <array>
#include <span>

#include "core/SeatGrid.h"
#include "stages/StageRushHour.h"

namespace game {

struct TrainSeating {
    static constexpr int kRows = SeatGrid::kRows;
    static constexpr int kSeatsPerRow = SeatGrid::kSeatsPerRow;

    std::span<const int> pieces;                   ///< every listed tag; the train uses the first limitPlace
    std::array<std::span<const int>, kRows> rows;  ///< entry i of rows[r] is seat 10 * r + i + 1; 0 taken
    int limitPlace = 0;
    const char* pieceKey = "piece";
    std::array<const char*, kRows> rowKeys = {"isPlaced1", "isPlaced2", "isPlaced3"};

    /// A train record (StageDoor1, StageDoor2 or StageDoor3).
    template <typename Door>
    static TrainSeating Of(const Door& door) {
        return {door.piece, {door.isPlaced1, door.isPlaced2, door.isPlaced3}, door.LimitPlace};
    }
    static TrainSeating Of(const StageRushHour& layout) {
        return {layout.Tiles,
                {layout.IsPlaced1, layout.IsPlaced2, layout.IsPlaced3},
                layout.LimitPlace,
                "Tiles",
                {"IsPlaced1", "IsPlaced2", "IsPlaced3"}};
    }

    /// The pieces the train hands out: the first limitPlace tags, fewer if the list is short.
    std::span<const int> UsedPieces() const {
        const std::size_t used = limitPlace < 0 ? 0 : static_cast<std::size_t>(limitPlace);
        return pieces.first(std::min(used, pieces.size()));
    }
};

}  // namespace game
