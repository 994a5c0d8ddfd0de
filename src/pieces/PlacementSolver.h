#pragma once
// Seats a train's pieces on the 3 x 10 floor the way the player can: each formation moved, never turned,
// every person on a free seat, no seat shared. Exact backtracking search; the stage tools count the
// solutions of every train and the built-in player weighs the seatings it lists. Pure computation, any
// thread.
//
// Seats are numbered as the cells: row 1 is seats 1..10 (the far side, footprint row 0 when a formation
// stands at the top), row 2 seats 11..20, row 3 seats 21..30; seat numbers grow left to right.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "core/SeatGrid.h"

namespace game {

class PlacementSolver {
public:
    static constexpr int kRows = SeatGrid::kRows;
    static constexpr int kColumns = SeatGrid::kSeatsPerRow;
    static constexpr int kSeats = SeatGrid::kSeats;
    /// A set of seats: bit n - 1 stands for seat n.
    using SeatMask = SeatGrid::SeatMask;
    static constexpr SeatMask kAllSeats = SeatGrid::kAllSeats;
    /// For each piece in the order given to the solver, the seat numbers (1..30) its people take, in the
    /// order of its people (reading order of the formation, which is ascending seat order).
    using Placement = std::vector<std::vector<int>>;

    struct Count {
        long long solutions = 0;  ///< distinct seatings found, at most the cap
        bool capped = false;      ///< the search stopped at the cap; there may be more
    };

    /// `variants`: the pieces to seat (tags 1..20; any other tag can never be seated).
    /// `freeSeats`: the seats that are free; bits above seat 30 are ignored.
    PlacementSolver(std::vector<int> variants, SeatMask freeSeats);

    /// The free seats of three rows as the stage data writes them: entry i of row r is seat
    /// 10 * (r - 1) + i + 1, 0 means taken, anything else free. Entries past ten are ignored and missing
    /// entries count as taken.
    static SeatMask FreeSeats(std::span<const int> row1, std::span<const int> row2,
                              std::span<const int> row3);
    /// Every seat set the variant's formation covers when it stands anywhere on the floor, unturned;
    /// ordered by the seat of its first person. Empty for a tag outside 1..20.
    static std::vector<SeatMask> Footings(int variant);
    static int SeatNumber(int row, int column) { return SeatGrid::SeatNumber(row, column); }

    /// Number of distinct seatings of all the pieces, stopping at `cap` (at least 1). Two seatings that
    /// differ only by swapping pieces of the same variant count once, since the player cannot tell them
    /// apart. With no pieces there is exactly one seating (nobody to seat).
    Count CountSolutions(long long cap) const;
    /// One seating of every piece, or nothing when the pieces cannot all be seated.
    std::optional<Placement> FindPlacement() const;
    /// Every distinct seating (as CountSolutions counts them), at most `cap` (at least 1) of them, in the
    /// order of the search; the first is FindPlacement's.
    std::vector<Placement> Placements(long long cap) const;
    /// The same seatings in the same order, handed to `each` one at a time instead of kept.
    void ForEachPlacement(long long cap, const std::function<void(Placement&&)>& each) const;

private:
    Placement ToPlacement(const std::vector<std::size_t>& footing) const;

    struct Slot {
        int piece = 0;  ///< position in the caller's list
        int variant = 0;
        int people = 0;
        bool sameAsPrevious = false;  ///< same variant as the slot searched just before it
        std::vector<SeatMask> footings;
    };
    /// Visits each complete seating as the footing index chosen per slot; returns false to stop.
    template <typename Visit>
    bool Search(std::size_t depth, SeatMask free, std::vector<std::size_t>& chosen, Visit& visit) const;

    std::vector<Slot> slots_;      ///< search order: large formations first, one variant's copies together
    std::vector<int> peopleFrom_;  ///< people of slots [depth, end), for the early cut-off
    SeatMask free_;
    std::size_t pieceCount_;
};

}  // namespace game
