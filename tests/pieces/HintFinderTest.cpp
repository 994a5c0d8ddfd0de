// The hint finder on hand-made floors: the drop it hints leaves the rest seatable, the take-backs it
// asks for are the fewest the newest-first order allows, and its seating search agrees with the
// placement solver's exact search.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <random>
#include <vector>

#include "pieces/HintFinder.h"
#include "pieces/PlacementSolver.h"

namespace {

using game::HintFinder;
using game::PlacementSolver;
using Kind = HintFinder::Answer::Kind;
using SeatMask = HintFinder::SeatMask;

SeatMask Seats(std::initializer_list<int> numbers) {
    SeatMask m = 0;
    for (int n : numbers) m |= SeatMask{1} << (n - 1);
    return m;
}

bool IsFooting(int variant, SeatMask seats) {
    auto footings = PlacementSolver::Footings(variant);
    return std::find(footings.begin(), footings.end(), seats) != footings.end();
}

TEST(HintFinderTest, TheHintedDropIsAFootingOnFreeSeatsAfterWhichTheRestCanBeSeated) {
    // Row 3 is taken by bystanders except seats 21 and 30; the rest of the floor is free.
    const SeatMask free = PlacementSolver::kAllSeats & ~Seats({22, 23, 24, 25, 26, 27, 28, 29});
    const std::vector<HintFinder::Waiting> waiting{{0, 17}, {2, 4}, {3, 1}, {5, 2}};
    HintFinder::Answer a = HintFinder().Find(free, waiting, {});
    ASSERT_EQ(a.kind, Kind::Drop);
    auto it = std::find_if(waiting.begin(), waiting.end(), [&](auto& w) { return w.slot == a.slot; });
    ASSERT_NE(it, waiting.end());
    SeatMask hinted = 0;
    for (int n : a.seats) hinted |= SeatMask{1} << (n - 1);
    EXPECT_TRUE(std::is_sorted(a.seats.begin(), a.seats.end()));
    EXPECT_TRUE(IsFooting(it->variant, hinted));
    EXPECT_EQ(hinted & ~free, 0u);

    std::vector<int> rest;
    for (auto& w : waiting)
        if (w.slot != a.slot) rest.push_back(w.variant);
    EXPECT_TRUE(PlacementSolver(rest, free & ~hinted).FindPlacement());
}

TEST(HintFinderTest, WithAPlannerTheDropIsItsFirstAndItIsAskedOnlyWhenTheTrainIsSolvable) {
    const SeatMask free = Seats({1, 2, 11, 12});
    const std::vector<HintFinder::Waiting> waiting{{0, 2}, {3, 2}};
    int asked = 0;
    game::DropPlanner::Plan plan{{{3, {11, 12}}, {0, {1, 2}}}, 0, 0};
    HintFinder::Planner planner = [&] {
        ++asked;
        return plan;
    };
    HintFinder::Answer a = HintFinder().Find(free, waiting, {}, planner);
    ASSERT_EQ(a.kind, Kind::Drop);
    EXPECT_EQ(a.slot, 3);
    EXPECT_EQ(a.seats, (std::vector<int>{11, 12}));
    EXPECT_EQ(asked, 1);

    // A plan for a group that is not waiting, or none: the finder's own seating.
    for (game::DropPlanner::Plan other :
         {game::DropPlanner::Plan{{{5, {1, 2}}}, 0, 0}, game::DropPlanner::Plan{}}) {
        plan = other;
        a = HintFinder().Find(free, waiting, {}, planner);
        ASSERT_EQ(a.kind, Kind::Drop);
        EXPECT_TRUE(a.slot == 0 || a.slot == 3);
        EXPECT_TRUE(IsFooting(2, Seats({a.seats[0], a.seats[1]})));
    }

    // Three rows of two on four seats: no seating, so the planner is not asked and a take-back is.
    asked = 0;
    const std::vector<HintFinder::Waiting> three{{0, 2}, {1, 2}, {2, 2}};
    a = HintFinder().Find(free, three, {}, planner);
    EXPECT_NE(a.kind, Kind::Drop);
    EXPECT_EQ(asked, 0);
}

struct TakeBackCase {
    const char* name;
    SeatMask free;
    std::vector<HintFinder::Waiting> waiting;
    std::vector<HintFinder::Seated> seated;
    Kind kind;
    int takeBacks;
    int seatedIndex;
};

void PrintTo(const TakeBackCase& c, std::ostream* os) { *os << c.name; }

class HintFinderTakeBackTest : public testing::TestWithParam<TakeBackCase> {};

TEST_P(HintFinderTakeBackTest, AsksForTheFewestNewestFirstTakeBacks) {
    const TakeBackCase& c = GetParam();
    HintFinder::Answer a = HintFinder().Find(c.free, c.waiting, c.seated);
    EXPECT_EQ(a.kind, c.kind);
    EXPECT_EQ(a.takeBacks, c.takeBacks);
    EXPECT_EQ(a.seatedIndex, c.seatedIndex);
}

// Only seats 1..5 and 30 are ever open (everything else holds bystanders).
const SeatMask kOpen = Seats({1, 2, 3, 4, 5, 30});

INSTANTIATE_TEST_SUITE_P(
    Floors, HintFinderTakeBackTest,
    testing::Values(
        // A single person on seat 3 splits the row: "###" fits once it goes back.
        TakeBackCase{
            "NewestGroupGoesBack", kOpen & ~Seats({3}), {{0, 4}}, {{1, Seats({3})}}, Kind::TakeBack, 1, 0},
        // The newest group (seat 30) is in nobody's way, but undo takes it back first: two take-backs,
        // and the mark is on the older group whose return frees the row.
        TakeBackCase{"OlderGroupUnderANewerOne",
                     kOpen & ~Seats({3, 30}),
                     {{0, 4}},
                     {{1, Seats({3})}, {1, Seats({30})}},
                     Kind::TakeBack,
                     2,
                     0},
        // Six people for six open seats that no formation of three in a row and three more can fill.
        TakeBackCase{"NoSeatingEvenFromTheStart", kOpen, {{0, 4}, {1, 5}}, {}, Kind::None, 0, -1},
        TakeBackCase{"NothingWaiting", kOpen, {}, {{1, Seats({3})}}, Kind::None, 0, -1}),
    [](const testing::TestParamInfo<TakeBackCase>& info) { return std::string(info.param.name); });

TEST(HintFinderTest, AnExhaustedBudgetIsReportedNotTakenForNoSeating) {
    // Six groups on an empty floor need more than three nodes.
    const std::vector<HintFinder::Waiting> waiting{{0, 15}, {1, 16}, {2, 4}, {3, 4}, {4, 2}, {5, 2}};
    HintFinder::Answer a = HintFinder(3).Find(PlacementSolver::kAllSeats, waiting, {});
    EXPECT_EQ(a.kind, Kind::OutOfBudget);
    EXPECT_LE(a.nodes, 4);
}

TEST(HintFinderTest, FindsASeatingExactlyWhenThePlacementSolverDoes) {
    // Random floors and trains, solvable and not, from a fixed seed.
    std::mt19937 random(12345);
    int solvable = 0, unsolvable = 0;
    for (int trial = 0; trial < 3000; ++trial) {
        SeatMask free = PlacementSolver::kAllSeats;
        const int bystanders = std::uniform_int_distribution<int>(0, 14)(random);
        for (int b = 0; b < bystanders; ++b)
            free &= ~(SeatMask{1} << std::uniform_int_distribution<int>(0, 29)(random));
        std::vector<int> variants(static_cast<size_t>(std::uniform_int_distribution<int>(1, 6)(random)));
        for (int& v : variants) v = std::uniform_int_distribution<int>(1, 20)(random);

        long long nodes = 0;
        bool outOfBudget = false;
        auto mine = HintFinder::Seat(variants, free, HintFinder::kNodeBudget, nodes, outOfBudget);
        auto exact = PlacementSolver(variants, free).FindPlacement();
        ASSERT_FALSE(outOfBudget) << "trial " << trial;
        ASSERT_EQ(mine.has_value(), exact.has_value()) << "trial " << trial;
        (mine ? solvable : unsolvable)++;
        if (!mine) continue;
        SeatMask used = 0;
        for (size_t i = 0; i < variants.size(); ++i) {
            EXPECT_TRUE(IsFooting(variants[i], (*mine)[i]));
            EXPECT_EQ(used & (*mine)[i], 0u);
            used |= (*mine)[i];
        }
        EXPECT_EQ(used & ~free, 0u);
    }
    // Both outcomes are well represented, so the agreement means something.
    EXPECT_GT(solvable, 300);
    EXPECT_GT(unsolvable, 300);
}

}  // namespace
