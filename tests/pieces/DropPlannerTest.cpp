// The built-in player's choice of seats and order, on a floor laid out as the train's.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <set>

#include "pieces/DropPlanner.h"

namespace {

using game::DropPlanner;
using game::PlacementSolver;
using platform::Vec2;

// Seats 1.6 apart along x from -7.25, rows at z 13 (seats 1..10), 11 and 9 (21..30, next to the wall at
// z 7.8); doors in front of seats 21, 25 and 30.
DropPlanner::Floor TrainFloor() {
    DropPlanner::Floor floor;
    for (int seat = 1; seat <= PlacementSolver::kSeats; ++seat) {
        int row = (seat - 1) / 10, column = (seat - 1) % 10;
        floor.seats[static_cast<size_t>(seat - 1)] = {-7.25f + 1.6f * static_cast<float>(column),
                                                      13.0f - 2.0f * static_cast<float>(row)};
    }
    floor.doorX = {-7.25f, -0.85f, 7.15f};
    floor.wallZ = 7.8f;
    floor.stopShort = 0.25f;
    return floor;
}

PlacementSolver::SeatMask Seats(std::initializer_list<int> seats) {
    PlacementSolver::SeatMask mask = 0;
    for (int s : seats) mask |= PlacementSolver::SeatMask{1} << (s - 1);
    return mask;
}

// Everyone else on the floor: bystanders on every seat that is not free.
std::vector<Vec2> BystandersBut(const DropPlanner::Floor& floor, PlacementSolver::SeatMask free) {
    std::vector<Vec2> out;
    for (int seat = 1; seat <= PlacementSolver::kSeats; ++seat)
        if (!(free >> (seat - 1) & 1u)) out.push_back(floor.seats[static_cast<size_t>(seat - 1)]);
    return out;
}

TEST(DropPlannerTest, TheSeatBehindGoesBeforeTheSeatInFrontOfTheDoor) {
    // Whoever sits in front of the middle door first is in the way of the one going behind them.
    DropPlanner::Floor floor = TrainFloor();
    auto free = Seats({15, 25});
    std::vector<DropPlanner::Group> groups{{0, 1, {{-1.0f, -3.0f}}}, {2, 1, {{0.5f, -3.0f}}}};
    DropPlanner::Plan plan = DropPlanner::Choose(floor, free, {}, BystandersBut(floor, free), groups);
    ASSERT_EQ(plan.drops.size(), 2u);
    EXPECT_EQ(plan.drops[0].seats, std::vector<int>{15});
    EXPECT_EQ(plan.drops[1].seats, std::vector<int>{25});
    EXPECT_EQ(plan.bumps, 0);
}

TEST(DropPlannerTest, OfTwoSeatingsTheOneWhoseWalkIsClearIsChosen) {
    // Someone already seated in front of the middle door: seat 15 lies behind them, seat 30 has a door
    // of its own.
    DropPlanner::Floor floor = TrainFloor();
    std::vector<Vec2> seated{{-0.85f, 8.75f}};
    std::vector<DropPlanner::Group> groups{{2, 1, {{5.3f, -3.0f}}}};
    DropPlanner::Plan plan = DropPlanner::Choose(floor, Seats({15, 30}), seated, {}, groups);
    ASSERT_EQ(plan.drops.size(), 1u);
    EXPECT_EQ(plan.drops[0].seats, std::vector<int>{30});
    EXPECT_EQ(plan.bumps, 0);

    plan = DropPlanner::Choose(floor, Seats({15}), seated, {}, groups);
    ASSERT_EQ(plan.drops.size(), 1u);
    EXPECT_EQ(plan.bumps, 1) << "the only seat left is behind them";
}

TEST(DropPlannerTest, ATouchCountsOnlyBeforeTheGroupsFirstArrival) {
    // A group of two in a column goes to seats 5 and 15 through the middle door; the second person
    // arrives first, two units before the first, who walks on past someone standing off the line.
    DropPlanner::Floor floor = TrainFloor();
    std::vector<DropPlanner::Group> groups{{1, 3, {{-0.85f, -6.0f}, {-0.85f, -4.0f}}}};
    struct Case {
        const char* name;
        Vec2 standing;
        int bumps;
    };
    for (const Case& c : {Case{"passed before the first arrival", {-0.35f, 10.0f}, 1},
                          Case{"passed after the first arrival", {-0.35f, 12.2f}, 0}}) {
        DropPlanner::Plan plan = DropPlanner::Choose(floor, Seats({5, 15}), {c.standing}, {}, groups);
        ASSERT_EQ(plan.drops.size(), 1u) << c.name;
        EXPECT_EQ(plan.drops[0].seats, (std::vector<int>{5, 15})) << c.name;
        EXPECT_EQ(plan.bumps, c.bumps) << c.name;
    }
}

TEST(DropPlannerTest, AGroupNeverGoesWhileTheGroupInFrontOfItWaits) {
    // Slot 4 waits behind slot 1; its people would walk through that group.
    DropPlanner::Floor floor = TrainFloor();
    auto free = Seats({15, 25});
    std::vector<DropPlanner::Group> groups{{4, 1, {{0.0f, -12.0f}}}, {1, 1, {{0.0f, -5.0f}}}};
    DropPlanner::Plan plan = DropPlanner::Choose(floor, free, {}, BystandersBut(floor, free), groups);
    ASSERT_EQ(plan.drops.size(), 2u);
    EXPECT_EQ(plan.drops[0].slot, 1);
    EXPECT_EQ(plan.drops[1].slot, 4);
}

TEST(DropPlannerTest, TheForecastFollowsTheRouteItIsGivenAndCountsThePenaltyOnlyBeforeTheFirstArrival) {
    // A column of two walks straight up to seats 5 and 15; the second person arrives first, two units
    // before the first walks past seat 15.
    DropPlanner::Floor floor = TrainFloor();
    floor.clearance = DropPlanner::kRouteClearance;
    const float x = floor.seats[4].x;
    DropPlanner::Group column{0, 3, {{x, -3.0f}, {x, -1.0f}}};
    struct Case {
        const char* name;
        Vec2 standing;
        bool bent;           ///< the route bends round (x - 1.5, 4) on its way
        float arrivesAfter;  ///< how far they still walk to where they stand
        bool brushed, penalty;
    };
    for (const Case& c :
         {Case{"on the way", {x, 4.0f}, false, 0, true, true},
          Case{"on the way, walked round", {x, 4.0f}, true, 0, false, false},
          Case{"on the way, still walking there when passed", {x, 4.0f}, false, 20, false, false},
          Case{"on the way, there before them", {x, 4.0f}, false, 3, true, true},
          Case{"passed after the first arrival", {x + 0.2f, 12.6f}, false, 0, true, false}}) {
        floor.route = [&c, x](Vec2 from, Vec2 seat) {
            if (c.bent) return std::vector<Vec2>{from, {x - 1.5f, 4.0f}, seat};
            return std::vector<Vec2>{from, seat};
        };
        DropPlanner::Brushes b =
            DropPlanner::Forecast(floor, column, {5, 15}, {c.standing}, {c.arrivesAfter});
        EXPECT_EQ(b.brushed.size(), c.brushed ? 1u : 0u) << c.name;
        EXPECT_EQ(b.penalty, c.penalty) << c.name;
    }
}

TEST(DropPlannerTest, NoPlanWhenTheGroupsCannotAllBeSeated) {
    DropPlanner::Floor floor = TrainFloor();
    std::vector<DropPlanner::Group> groups{{0, 10, {{0, -3}, {0, -3}, {0, -3}, {0, -3}, {0, -3}}}};
    EXPECT_TRUE(DropPlanner::Choose(floor, Seats({1, 2, 3}), {}, {}, groups).drops.empty());
    EXPECT_TRUE(DropPlanner::Choose(floor, PlacementSolver::kAllSeats, {}, {}, {}).drops.empty());
}

TEST(PlacementSolverTest, PlacementsListsEverySeatingOnceUpToTheCap) {
    const std::vector<int> variants{2, 2, 3, 1};
    const auto free = Seats({1, 2, 3, 4, 11, 12, 13, 14, 21, 22});
    PlacementSolver solver(variants, free);
    auto all = solver.Placements(100000);
    ASSERT_EQ(static_cast<long long>(all.size()), solver.CountSolutions(100000).solutions);
    std::set<std::vector<PlacementSolver::SeatMask>> distinct;
    for (const auto& placement : all) {
        PlacementSolver::SeatMask used = 0;
        std::vector<PlacementSolver::SeatMask> masks;
        for (size_t k = 0; k < placement.size(); ++k) {
            ASSERT_EQ(placement[k].size(), variants[k] == 1 ? 1u : 2u);
            PlacementSolver::SeatMask mask = 0;
            for (int s : placement[k]) mask |= PlacementSolver::SeatMask{1} << (s - 1);
            EXPECT_EQ(mask & used, 0u) << "no seat shared";
            used |= mask;
            masks.push_back(mask);
        }
        EXPECT_EQ(used & ~free, 0u) << "free seats only";
        // The two copies of variant 2 are one seating whichever copy stands where.
        if (masks[0] > masks[1]) std::swap(masks[0], masks[1]);
        EXPECT_TRUE(distinct.insert(masks).second);
    }
    EXPECT_EQ(solver.Placements(3).size(), 3u);
    EXPECT_EQ(solver.Placements(1).front(), *solver.FindPlacement());
}

}  // namespace
