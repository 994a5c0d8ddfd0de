/*
 * Checks the formation table against drawn pictures, then the room scan built on that table.
 * Pictures and table entries are both turned into sets of (row, column) cells, so shapes compare
 * whatever order they are listed in, and listing order gets its own assertion. The scan tests fill
 * a room grid addressed as grid[row][column] and expect an anchor written the other way round, x
 * before y.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "pieces/PieceFootprints.h"

namespace game {
namespace {

using Cells = std::set<std::pair<int, int>>;

/// "##/.#": rows split by '/', '#' a person, '.' an empty corner of the box.
Cells FromPicture(const std::string& picture) {
    Cells cells;
    int row = 0, column = 0;
    for (char c : picture) {
        if (c == '/') {
            ++row;
            column = 0;
            continue;
        }
        // A '.' stores nothing but still moves the column on, so "##/.#" gives (0,0), (0,1) and
        // (1,1).
        if (c == '#') cells.insert({row, column});
        ++column;
    }
    return cells;
}

// The set forgets both order and repeats, so a cell listed twice would not show here; the head
// count and the sort check in the formation test cover what is lost.
Cells CellsOf(int variant) {
    Cells cells;
    for (const FootprintCell& cell : PieceFootprints::Cells(variant)) cells.insert({cell.row, cell.column});
    return cells;
}

/// A quarter turn, moved back to the top-left corner of its box.
Cells Turned(const Cells& cells) {
    // Turning maps (row, column) to (column, -row), which leaves columns at zero or below. The
    // column "#/#" becomes (0,0) and (0,-1); the leftmost value is -1, so subtracting it gives
    // (0,1) and (0,0), the row "##". Without this shift, equal shapes would compare as different.
    Cells turned;
    for (auto [row, column] : cells) turned.insert({column, -row});
    int top = 99, left = 99;
    for (auto [row, column] : turned) top = std::min(top, row), left = std::min(left, column);
    Cells moved;
    for (auto [row, column] : turned) moved.insert({row - top, column - left});
    return moved;
}

PieceFootprints::RoomGrid Room(bool free) {
    PieceFootprints::RoomGrid grid;
    for (auto& row : grid) row.fill(free);
    return grid;
}

TEST(PieceFootprintsTest, EveryVariantHasTheFormationOfItsPicture) {
    const char* pictures[] = {"#",         "##",          "#/#",         "###",         "#/#/#",
                              "##/.#",     "##/#.",       "#./##",       ".#/##",       ".#./###/.#.",
                              "###/.#.",   ".#/##/.#",    ".#./###",     "#./##/#.",    "####/.##.",
                              ".##./####", "###/##./#..", "..#/.##/###", "#../##./###", "###/.##/..#"};
    for (int variant = 1; variant <= 20; ++variant) {
        SCOPED_TRACE("variant " + std::to_string(variant));
        // Variants count from 1 and the pictures from 0, so variant 9 is read from pictures[8],
        // ".#/##".
        const Cells expected = FromPicture(pictures[variant - 1]);
        EXPECT_EQ(CellsOf(variant), expected);
        EXPECT_EQ(PieceFootprints::People(variant), static_cast<int>(expected.size())) << "no cell twice";
        // People stand in reading order, so the n-th person takes the n-th lowest seat of a placement.
        const auto cells = PieceFootprints::Cells(variant);
        EXPECT_TRUE(
            std::is_sorted(cells.begin(), cells.end(), [](const FootprintCell& a, const FootprintCell& b) {
                return std::pair(a.row, a.column) < std::pair(b.row, b.column);
            }));
    }
}

TEST(PieceFootprintsTest, TheFourPersonTsAreTheFourOrientations) {
    Cells shape = CellsOf(11);
    std::set<Cells> orientations;
    // The shape is stored before it is turned, so the unturned variant 11 is among the four. A
    // repeated orientation would collapse in the set and break the equality below.
    for (int turn = 0; turn < 4; ++turn, shape = Turned(shape)) orientations.insert(shape);
    EXPECT_EQ(orientations, (std::set<Cells>{CellsOf(11), CellsOf(12), CellsOf(13), CellsOf(14)}));
    // Equal sets do not tell which number has which orientation, so variant 14 is also pinned to
    // its exact cells.
    EXPECT_EQ(CellsOf(14), (Cells{{0, 0}, {1, 0}, {1, 1}, {2, 0}}));
}

TEST(PieceFootprintsTest, NumbersOutsideTheCatalogueHaveNoFormation) {
    for (int variant : {-1, 0, 21, 1000}) {
        EXPECT_TRUE(PieceFootprints::Cells(variant).empty());
        EXPECT_EQ(PieceFootprints::Rows(variant), 0);
        // The room is wholly free, so the missing result can only come from the number, not from
        // lack of space.
        EXPECT_FALSE(PieceFootprints::GridCheck(variant, Room(true)).has_value()) << variant;
    }
}

TEST(PieceFootprintsTest, GridCheckOnAnEmptyAndAFullRoom) {
    for (int variant = 1; variant <= 20; ++variant) {
        EXPECT_FALSE(PieceFootprints::GridCheck(variant, Room(false)).has_value()) << variant;
        // The anchor is the corner of the formation's box, not its first person: variant 9 leaves
        // that corner empty and still answers (0, 0).
        EXPECT_EQ(PieceFootprints::GridCheck(variant, Room(true)), (RoomAnchor{0, 0})) << variant;
    }
}

TEST(PieceFootprintsTest, GridCheckNeedsEveryCellFreeAndInside) {
    PieceFootprints::RoomGrid rowZero = Room(false);
    rowZero[0].fill(true);
    EXPECT_FALSE(PieceFootprints::GridCheck(5, rowZero)) << "three in a column needs three rows";
    EXPECT_EQ(PieceFootprints::GridCheck(4, rowZero), (RoomAnchor{0, 0}));

    // The four-wide formations reach column 7 from x = 4; one column fewer leaves them no room.
    PieceFootprints::RoomGrid right = Room(true);
    // Columns 4 to 7 stay free, exactly four wide. Variant 16 has only two people in its top row,
    // but its second row needs all four columns, so it is as tightly bound as variant 15.
    for (auto& row : right) std::fill(row.begin(), row.begin() + 4, false);
    EXPECT_EQ(PieceFootprints::GridCheck(15, right), (RoomAnchor{4, 0}));
    EXPECT_EQ(PieceFootprints::GridCheck(16, right), (RoomAnchor{4, 0}));
    for (auto& row : right) row[4] = false;
    EXPECT_FALSE(PieceFootprints::GridCheck(15, right));
    EXPECT_FALSE(PieceFootprints::GridCheck(16, right));
}

TEST(PieceFootprintsTest, GridCheckScansColumnByColumn) {
    // Variant 1 fits at (x 0, y 2) and at (x 1, y 0); the scan finishes column 0 first.
    PieceFootprints::RoomGrid grid = Room(false);
    // The first index is the row, so this cell is x 0, y 2. A scan going row by row would reach
    // the other cell, x 1, y 0, first and fail the test.
    grid[2][0] = true;
    grid[0][1] = true;
    EXPECT_EQ(PieceFootprints::GridCheck(1, grid), (RoomAnchor{0, 2}));
    // Variant 9 (.#/##) uses its empty corner: free cells under its people only.
    PieceFootprints::RoomGrid corner = Room(false);
    // With the anchor at x 5, y 1, the people of variant 9 stand on grid[1][6], grid[2][5] and
    // grid[2][6]. The box corner grid[1][5] is taken and must not matter.
    corner[1][6] = corner[2][5] = corner[2][6] = true;
    EXPECT_EQ(PieceFootprints::GridCheck(9, corner), (RoomAnchor{5, 1}));
}

}  // namespace
}  // namespace game
