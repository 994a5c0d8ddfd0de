/*
 * Looks formations up in one constant table and tests them against a room. Cells is the gate for
 * variant numbers: it returns an empty span for a bad one, and Rows, Columns and GridCheck build
 * on that instead of checking the range themselves. The spans point into static data, so they stay
 * valid after the call.
 */
#include "pieces/PieceFootprints.h"

#include <algorithm>

namespace game {
namespace {

// count tells how many of the cells are real. The rest are zero-filled and would read as (0, 0),
// so loops must go through the span from Cells.
struct Footprint {
    int count;
    std::array<FootprintCell, PieceFootprints::kMaxPeople> cells;
};

// Index 0 is variant 1. 11 to 14 are the four-person T in its four orientations (point down, left, up,
// right); 14 gets the fourth so that every orientation can be asked for.
constexpr std::array<Footprint, PieceFootprints::kLastVariant> kFootprints = {{
    {1, {{{0, 0}}}},                                          // 1  #
    {2, {{{0, 0}, {0, 1}}}},                                  // 2  ##
    {2, {{{0, 0}, {1, 0}}}},                                  // 3  #/#
    {3, {{{0, 0}, {0, 1}, {0, 2}}}},                          // 4  ###
    {3, {{{0, 0}, {1, 0}, {2, 0}}}},                          // 5  #/#/#
    {3, {{{0, 0}, {0, 1}, {1, 1}}}},                          // 6  ##/.#
    {3, {{{0, 0}, {0, 1}, {1, 0}}}},                          // 7  ##/#.
    {3, {{{0, 0}, {1, 0}, {1, 1}}}},                          // 8  #./##
    {3, {{{0, 1}, {1, 0}, {1, 1}}}},                          // 9  .#/##
    {5, {{{0, 1}, {1, 0}, {1, 1}, {1, 2}, {2, 1}}}},          // 10 .#./###/.#.
    {4, {{{0, 0}, {0, 1}, {0, 2}, {1, 1}}}},                  // 11 ###/.#.
    {4, {{{0, 1}, {1, 0}, {1, 1}, {2, 1}}}},                  // 12 .#/##/.#
    {4, {{{0, 1}, {1, 0}, {1, 1}, {1, 2}}}},                  // 13 .#./###
    {4, {{{0, 0}, {1, 0}, {1, 1}, {2, 0}}}},                  // 14 #./##/#.
    {6, {{{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 1}, {1, 2}}}},  // 15 ####/.##.
    {6, {{{0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}, {1, 3}}}},  // 16 .##./####
    {6, {{{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {2, 0}}}},  // 17 ###/##./#..
    {6, {{{0, 2}, {1, 1}, {1, 2}, {2, 0}, {2, 1}, {2, 2}}}},  // 18 ..#/.##/###
    {6, {{{0, 0}, {1, 0}, {1, 1}, {2, 0}, {2, 1}, {2, 2}}}},  // 19 #../##./###
    {6, {{{0, 0}, {0, 1}, {0, 2}, {1, 1}, {1, 2}, {2, 2}}}},  // 20 ###/.##/..#
}};

// The bounds come first so that grid is not indexed outside the room. Only upper bounds are
// tested, as the anchors and cell offsets used here are not negative.
bool FitsAt(std::span<const FootprintCell> cells, const PieceFootprints::RoomGrid& grid, RoomAnchor at) {
    return std::all_of(cells.begin(), cells.end(), [&](const FootprintCell& cell) {
        const int row = at.y + cell.row;
        const int column = at.x + cell.column;
        return row < PieceFootprints::kRoomRows && column < PieceFootprints::kRoomColumns &&
               grid[row][column];
    });
}

}  // namespace

std::span<const FootprintCell> PieceFootprints::Cells(int variant) {
    if (!IsVariant(variant)) return {};
    const Footprint& footprint = kFootprints[variant - kFirstVariant];
    return {footprint.cells.data(), static_cast<std::size_t>(footprint.count)};
}

// The largest row index plus one: variant 15 reaches row 1 and column 3, giving 2 rows and 4
// columns.
int PieceFootprints::Rows(int variant) {
    int rows = 0;
    for (const FootprintCell& cell : Cells(variant)) rows = std::max(rows, cell.row + 1);
    return rows;
}

int PieceFootprints::Columns(int variant) {
    int columns = 0;
    for (const FootprintCell& cell : Cells(variant)) columns = std::max(columns, cell.column + 1);
    return columns;
}

std::optional<RoomAnchor> PieceFootprints::GridCheck(int varCheck, const RoomGrid& grid) {
    const std::span<const FootprintCell> cells = Cells(varCheck);
    // An empty span must stop here: all_of is true for no cells, so a bad variant would fit at (0,
    // 0).
    if (cells.empty()) return std::nullopt;
    // With only columns 3 and 4 of row 1 free, variant 2 misses at each anchor up to x = 3, y = 0
    // and returns {3, 1}.
    for (int x = 0; x < kRoomColumns; ++x)
        for (int y = 0; y < kRoomRows; ++y)
            if (FitsAt(cells, grid, {x, y})) return RoomAnchor{x, y};
    return std::nullopt;
}

}  // namespace game
