#pragma once
// The formations of the 20 piece variants, as a fixed table shared by the game (piece templates, room
// check, autoplayer) and the stage tools. A footprint cell is (row, column) from the top-left corner of
// the formation's bounding box; row 0 stands towards seat row 1 (the far side of the train) and columns
// grow with the seat numbers. Cells are listed in reading order (row by row, left to right), which is
// also the order of the piece's people, so the n-th person takes the n-th lowest seat of a placement.

#include <array>
#include <optional>
#include <span>

namespace game {

struct FootprintCell {
    int row = 0;     ///< 0 is the formation's far row
    int column = 0;  ///< 0 is the formation's left column
    bool operator==(const FootprintCell&) const = default;
};

/// An anchor of the small room grid: column `x` 0..7, row `y` 0..2 (the names of the room check).
struct RoomAnchor {
    int x = 0;
    int y = 0;
    bool operator==(const RoomAnchor&) const = default;
};

class PieceFootprints {
public:
    static constexpr int kFirstVariant = 1;
    static constexpr int kLastVariant = 20;
    static constexpr int kMaxPeople = 6;  ///< the largest formations hold six people
    static constexpr int kRoomRows = 3;
    static constexpr int kRoomColumns = 8;
    /// The room of the room check: [row 0..2][column 0..7], true for a free cell.
    using RoomGrid = std::array<std::array<bool, kRoomColumns>, kRoomRows>;

    static bool IsVariant(int variant) { return variant >= kFirstVariant && variant <= kLastVariant; }
    /// The variant's cells in reading order; empty for a number outside 1..20.
    static std::span<const FootprintCell> Cells(int variant);
    /// Number of people of the variant; 0 outside 1..20.
    static int People(int variant) { return static_cast<int>(Cells(variant).size()); }
    /// Height and width of the formation's bounding box; 0 outside 1..20.
    static int Rows(int variant);
    static int Columns(int variant);

    /// The room check: the first anchor, scanning column by column (x 0..7) and within a column row by
    /// row (y 0..2), at which every cell of the variant lies inside the room on a free cell. Nothing for
    /// a variant outside 1..20 or when no anchor fits; a cell past the room's edge never fits.
    static std::optional<RoomAnchor> GridCheck(int varCheck, const RoomGrid& grid);
};

}  // namespace game
