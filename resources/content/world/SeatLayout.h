#pragma once
// Where the seats stand, written once: the first seat and the pitch between seats; how many seats there
// are comes from the game's grid (game::SeatGrid). The cells, the people's formations (spaced like the
// seats), the doors, the roof and, through GameManager's cellPitch, the tutorial hand all derive from
// here. World frame: rows run along +x, row 1 on the far side (z 13), each next row one pitch nearer
// the platform.

#include "core/SeatGrid.h"
#include "platform/math/Vec3.h"

namespace content {

struct SeatLayout {
    static constexpr int kColumns = game::SeatGrid::kSeatsPerRow;
    static constexpr int kRows = game::SeatGrid::kRows;
    static constexpr float kPitchX = 1.6f;  ///< from a seat to the next in its row, +x
    static constexpr float kPitchZ = 2.0f;  ///< from a row to the next, -z
    /// Seat 1, on the cells' parent (y is the cell's height over the floor).
    static constexpr platform::Vec3 kFirstSeat{-7.25f, 0.1f, 13};

    /// The x of seat column `column` (0-based) and the z of seat row `row` (0-based).
    static constexpr float ColumnX(int column) { return kFirstSeat.x + kPitchX * static_cast<float>(column); }
    static constexpr float RowZ(int row) { return kFirstSeat.z - kPitchZ * static_cast<float>(row); }
    static constexpr float LastColumnX() { return ColumnX(kColumns - 1); }
    /// The middle of the rows, where the carriage is centred across.
    static constexpr float MiddleZ() { return (RowZ(0) + RowZ(kRows - 1)) / 2; }
};

}  // namespace content
