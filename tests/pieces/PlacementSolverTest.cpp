/*
 * Tests the seating solver on a floor of three rows of ten seats, held as a bit mask. Small floors
 * with known answers come first, then random ones whose counts are compared with a plain
 * enumeration of every combination. Both share one soundness check, which rebuilds each piece's
 * position from its first seat and verifies the rest from the formation table. Counting and
 * finding are checked together, since a placement must exist exactly when the count is above zero.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <vector>

#include "pieces/PieceFootprints.h"
#include "pieces/PlacementSolver.h"

namespace game {
namespace {

using Mask = PlacementSolver::SeatMask;

// Seat n is bit n - 1, so seats 1 to 30 fill bits 0 to 29.
Mask Seats(std::initializer_list<int> numbers) {
    Mask mask = 0;
    for (int n : numbers) mask |= Mask{1} << (n - 1);
    return mask;
}

/// Checks that a seating gives every piece the seats of its formation moved, unturned, onto free seats,
/// people in reading order, no seat twice.
void ExpectSound(const PlacementSolver::Placement& placement, const std::vector<int>& variants, Mask free) {
    // A failed ASSERT here leaves only this helper, not the calling test, but it does stop the
    // indexing below from running past a list of the wrong length.
    ASSERT_EQ(placement.size(), variants.size());
    Mask used = 0;
    for (std::size_t p = 0; p < variants.size(); ++p) {
        const auto cells = PieceFootprints::Cells(variants[p]);
        const std::vector<int>& seats = placement[p];
        ASSERT_EQ(seats.size(), cells.size()) << "piece " << p;
        // Seat numbers are turned back into row and column, then the first person's offset is
        // removed. For variant 9 on seats 2, 11 and 12, seat 2 is row 0, column 1 and its cell is
        // (0, 1), so the anchor is (0, 0), and the cell (1, 0) must then be seat 11.
        const int anchorRow = (seats[0] - 1) / 10 - cells[0].row;
        const int anchorColumn = (seats[0] - 1) % 10 - cells[0].column;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            EXPECT_EQ(seats[i],
                      PlacementSolver::SeatNumber(anchorRow + cells[i].row, anchorColumn + cells[i].column))
                << "piece " << p << " person " << i;
            const Mask seat = Mask{1} << (seats[i] - 1);
            EXPECT_TRUE(free & seat) << "seat " << seats[i] << " is taken";
            EXPECT_FALSE(used & seat) << "seat " << seats[i] << " given twice";
            used |= seat;
        }
    }
}

/// Every combination of footings, as a set of (variant, footing) pairs so that swapped copies count once.
long long BruteForce(const std::vector<int>& variants, Mask free) {
    // The inner multiset ignores which copy took which footing, and the outer set keeps each such
    // seating once. Two single people on seats 4 and 9 are walked twice but stored once.
    std::set<std::multiset<std::pair<int, Mask>>> seatings;
    std::vector<std::vector<Mask>> footings;
    for (int v : variants) footings.push_back(PlacementSolver::Footings(v));
    std::vector<std::size_t> at(variants.size(), 0);
    std::function<void(std::size_t, Mask)> walk = [&](std::size_t p, Mask left) {
        // With no pieces this is reached at once and stores one empty seating, so an empty list
        // counts as 1.
        if (p == variants.size()) {
            std::multiset<std::pair<int, Mask>> seating;
            for (std::size_t i = 0; i < p; ++i) seating.insert({variants[i], footings[i][at[i]]});
            seatings.insert(seating);
            return;
        }
        // The loop counter is the shared entry at[p] itself. Deeper calls write only higher
        // entries, so when the last piece is placed, at holds the footing chosen for every piece.
        for (at[p] = 0; at[p] < footings[p].size(); ++at[p])
            if ((footings[p][at[p]] & left) == footings[p][at[p]]) walk(p + 1, left & ~footings[p][at[p]]);
    };
    walk(0, free);
    return static_cast<long long>(seatings.size());
}

TEST(PlacementSolverTest, FreeSeatsFollowTheRowsOfTheStageData) {
    const std::array<int, 10> row1 = {0, 1, 1, 1, 1, 1, 1, 1, 1, 0};
    const std::array<int, 10> row2 = {2, 0, 0, 0, 0, 0, 0, 0, 0, 0};        // any non-zero value is free
    const std::array<int, 12> row3 = {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1};  // entries past ten are ignored
    // Index 0 of the second row is seat 11 and index 9 of the third is seat 30, which fixes both
    // the row offset and the cut after ten entries.
    EXPECT_EQ(PlacementSolver::FreeSeats(row1, row2, row3), Seats({2, 3, 4, 5, 6, 7, 8, 9, 11, 30}));
    const std::array<int, 3> shortRow = {1, 1, 1};  // missing seats count as taken
    EXPECT_EQ(PlacementSolver::FreeSeats(shortRow, {}, {}), Seats({1, 2, 3}));
}

TEST(PlacementSolverTest, FootingsAreEveryUnturnedPosition) {
    // Each count is the number of box positions on 3 by 10 seats: variant 2 has 3 rows times 9
    // columns, 27; variant 15, two rows by four, has 2 times 7, 14; the three by three variants 10
    // and 19 have 1 times 8.
    const std::map<int, std::size_t> expected = {{1, 30}, {2, 27}, {5, 10}, {10, 8}, {15, 14}, {19, 8}};
    for (auto [variant, count] : expected) {
        const auto footings = PlacementSolver::Footings(variant);
        EXPECT_EQ(footings.size(), count) << variant;
        EXPECT_EQ(std::set<Mask>(footings.begin(), footings.end()).size(), count) << "all distinct";
        for (Mask m : footings) EXPECT_EQ(std::popcount(m), PieceFootprints::People(variant));
    }
    EXPECT_TRUE(PlacementSolver::Footings(0).empty());
}

TEST(PlacementSolverTest, SmallFloors) {
    struct Case {
        const char* what;
        std::vector<int> variants;
        Mask free;
        long long seatings;
    };
    // In the exact fit, variant 11 takes seats 1, 2, 3 and 12 and variant 9 takes 5, 14 and 15.
    // The three pairs on seats 1 to 6 have one seating because a pair starting on seat 2 would
    // strand seat 1.
    const Case cases[] = {
        {"one seat, one person", {1}, Seats({17}), 1},
        {"a line of three fits only across", {4}, Seats({1, 2, 3, 11, 21}), 1},
        {"the same seats as a column", {5}, Seats({1, 2, 3, 11, 21}), 1},
        {"an L cannot be turned to fit", {6}, Seats({1, 11, 12}), 0},
        {"its own orientation fits", {8}, Seats({1, 11, 12}), 1},
        {"exact fit of two shapes", {11, 9}, Seats({1, 2, 3, 12, 5, 14, 15}), 1},
        {"two copies swapped count once", {1, 1}, Seats({4, 9}), 1},
        {"three copies on three seats", {2, 2, 2}, Seats({1, 2, 3, 4, 5, 6}), 1},
        {"more people than free seats", {4, 4}, Seats({1, 2, 3, 4, 5}), 0},
        {"unknown tag never sits", {21}, PlacementSolver::kAllSeats, 0},
        {"nobody to seat", {}, 0, 1},
        {"two lines of three on six seats in a row", {4, 4}, Seats({1, 2, 3, 4, 5, 6}), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PlacementSolver solver(c.variants, c.free);
        // The cap of 1000 lies far above every expected count, so these are full counts.
        EXPECT_EQ(solver.CountSolutions(1000).solutions, c.seatings);
        const auto placement = solver.FindPlacement();
        EXPECT_EQ(placement.has_value(), c.seatings > 0);
        if (placement) ExpectSound(*placement, c.variants, c.free);
    }
}

TEST(PlacementSolverTest, ThePlacementListsSeatsPerPieceInTheCallersOrder) {
    // A small piece first in the list; the solver tries the large one first but answers in list order.
    const std::vector<int> variants = {1, 9};
    // Variant 9 fits only on 2, 11 and 12, which leaves seat 30 for the single person. With one
    // possible seating, the assertions depend on list order alone.
    const Mask free = Seats({2, 11, 12, 30});
    const auto placement = PlacementSolver(variants, free).FindPlacement();
    ASSERT_TRUE(placement);
    EXPECT_EQ((*placement)[0], std::vector<int>{30});
    EXPECT_EQ((*placement)[1], (std::vector<int>{2, 11, 12}));
}

TEST(PlacementSolverTest, CountingStopsAtTheCap) {
    // These pieces have well over 500 seatings: each of the 27 row pairs leaves at least 16 of the
    // 20 column pairs, and then 26 seats for the single person.
    const PlacementSolver solver({1, 2, 3}, PlacementSolver::kAllSeats);
    const PlacementSolver::Count count = solver.CountSolutions(500);
    EXPECT_EQ(count.solutions, 500);
    EXPECT_TRUE(count.capped);
    const PlacementSolver::Count exact =
        PlacementSolver({15}, PlacementSolver::kAllSeats).CountSolutions(500);
    EXPECT_EQ(exact.solutions, 14);
    EXPECT_FALSE(exact.capped);
}

TEST(PlacementSolverTest, CountsAgreeWithTryingEveryCombination) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> tag(1, 20);
    for (int trial = 0; trial < 60; ++trial) {
        std::vector<int> variants;
        const int pieces = 1 + trial % 3;
        // Every fifth trial repeats its first variant, so that swapped copies are exercised; trial
        // 5, for example, has three equal pieces. Purely random tags would seldom repeat.
        for (int p = 0; p < pieces; ++p)
            variants.push_back(trial % 5 == 0 && p > 0 ? variants[0] : tag(random));
        Mask free = 0;
        for (int seat = 0; seat < 30; ++seat)
            if (random() % 100 < 70) free |= Mask{1} << seat;
        SCOPED_TRACE("trial " + std::to_string(trial));
        const PlacementSolver solver(variants, free);
        const long long expected = BruteForce(variants, free);
        // At most three pieces with at most 30 footings each give no more than 27,000
        // combinations, so the cap cannot cut the count short.
        EXPECT_EQ(solver.CountSolutions(1'000'000).solutions, expected);
        const auto placement = solver.FindPlacement();
        ASSERT_EQ(placement.has_value(), expected > 0);
        if (placement) ExpectSound(*placement, variants, free);
    }
}

}  // namespace
}  // namespace game
