// The hint finder on the shipped trains: from every train's start it hints a drop, and from thousands of
// states a player can reach (bad drops included) it answers within its search bound, agreeing with the
// placement solver on whether the waiting groups can still be seated.
#include <gtest/gtest.h>

#include <random>

#include "pieces/HintFinder.h"
#include "pieces/PlacementSolver.h"
#include "support/HintStates.h"

namespace {

using game::HintFinder;
using game::PlacementSolver;
using Kind = HintFinder::Answer::Kind;

std::vector<int> Variants(const testing_support::HintState& s) {
    std::vector<int> v;
    for (auto& w : s.waiting) v.push_back(w.variant);
    return v;
}

TEST(HintFinderStagesTest, EveryShippedTrainGetsADropHintFromItsStart) {
    auto starts = testing_support::ShippedTrainStarts();
    ASSERT_GE(starts.size(), 60u + 19u);
    for (const auto& s : starts) {
        HintFinder::Answer a = HintFinder().Find(s.free, s.waiting, s.seated);
        EXPECT_EQ(a.kind, Kind::Drop) << s.train;
    }
}

TEST(HintFinderStagesTest, ReachableStatesAreAnsweredWithinTheBoundAndAgreeWithTheSolver) {
    std::mt19937 random(2026);
    int takeBacks = 0;
    for (const auto& start : testing_support::ShippedTrainStarts()) {
        for (const auto& s : testing_support::SampledStates(start, 60, random)) {
            HintFinder::Answer a = HintFinder().Find(s.free, s.waiting, s.seated);
            ASSERT_NE(a.kind, Kind::OutOfBudget) << s.train;
            const bool solvable = PlacementSolver(Variants(s), s.free).FindPlacement().has_value();
            ASSERT_EQ(a.kind == Kind::Drop, solvable) << s.train;
            if (a.kind != Kind::TakeBack) continue;
            ++takeBacks;
            // The take-backs asked for make it solvable, and one fewer would not.
            auto afterBacks = [&](int m) {
                auto free = s.free;
                auto variants = Variants(s);
                for (int i = 0; i < m; ++i) {
                    const auto& back = s.seated[s.seated.size() - 1 - static_cast<size_t>(i)];
                    free |= back.seats;
                    variants.push_back(back.variant);
                }
                return PlacementSolver(variants, free).FindPlacement().has_value();
            };
            ASSERT_TRUE(afterBacks(a.takeBacks)) << s.train;
            ASSERT_FALSE(afterBacks(a.takeBacks - 1)) << s.train;
        }
    }
    EXPECT_GT(takeBacks, 100) << "the walk reaches unsolvable states often enough to test them";
}

}  // namespace
