#pragma once
// The train's seat grid, written once: rows of seats across the carriage floor, numbered as the cells
// (row 1 is seats 1..kSeatsPerRow on the far side, row 2 the next, and so on; numbers grow left to
// right). The stage data, the placement record, the solver, the hint, the checker and the tutorial hand
// all count seats from here; where the seats stand (the first one and the pitch) the scene sets.
//
// A set of seats is a SeatMask, bit n - 1 for seat n: a grid larger than the mask fails to compile.

#include <cstdint>
#include <limits>

namespace game {

struct SeatGrid {
    static constexpr int kRows = 3;  ///< the stage files' three row keys, isPlaced1 .. isPlaced3
    static constexpr int kSeatsPerRow = 10;
    static constexpr int kSeats = kRows * kSeatsPerRow;

    using SeatMask = std::uint64_t;
    static_assert(kSeats <= std::numeric_limits<SeatMask>::digits, "every seat needs a bit of SeatMask");
    static constexpr SeatMask kAllSeats =
        kSeats == std::numeric_limits<SeatMask>::digits ? ~SeatMask{0} : (SeatMask{1} << kSeats) - 1;

    /// Seat number (1-based) of a 0-based row and column.
    static constexpr int SeatNumber(int row, int column) { return row * kSeatsPerRow + column + 1; }
    /// The mask of one seat (1-based).
    static constexpr SeatMask Bit(int seat) { return SeatMask{1} << (seat - 1); }
};

}  // namespace game
