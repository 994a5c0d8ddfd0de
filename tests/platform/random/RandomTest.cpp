/*
 * Checks the seeded generator through its Range overloads: repeatable sequences, half-open ranges
 * for whole numbers, closed ones for floats, and the result for empty or reversed bounds. Each
 * test builds its own Random from a fixed seed, so no state passes between tests and a failure
 * repeats on the next run. Bounds are asserted draw by draw, spread over a whole batch.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <set>
#include <vector>

#include "platform/random/Random.h"

namespace platform {
namespace {

// A new generator per call means two calls start from the same state and can be compared from the
// first draw; values run from 0 to 999.
std::vector<int> Draws(std::uint32_t seed, int count) {
    Random random(seed);
    std::vector<int> draws;
    for (int i = 0; i < count; ++i) draws.push_back(random.Range(0, 1000));
    return draws;
}

TEST(RandomTest, SameSeedGivesTheSameSequence) {
    EXPECT_EQ(Draws(42, 200), Draws(42, 200));
    EXPECT_NE(Draws(42, 200), Draws(43, 200));
    // Pinned so that a change of engine or distribution, which would change every seeded run's
    // bystanders and rush-hour layouts, shows up here.
    EXPECT_EQ(Draws(42, 5), (std::vector<int>{374, 796, 950, 183, 731}));
}

TEST(RandomTest, WholeNumbersStayInTheHalfOpenRangeAndReachEveryValue) {
    struct Case {
        int min, max;
    };
    for (const Case c :
         {Case{0, 3}, Case{-5, 2}, Case{10, 11}, Case{INT_MAX - 2, INT_MAX}, Case{INT_MIN, INT_MIN + 3}}) {
        SCOPED_TRACE(testing::Message() << "[" << c.min << ", " << c.max << ")");
        Random random(1);
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            const int value = random.Range(c.min, c.max);
            ASSERT_GE(value, c.min);
            ASSERT_LT(value, c.max);
            seen.insert(value);
        }
        // For {-5, 2} the set must hold 7 values, -5 to 1. The cases are narrow, so the
        // subtraction cannot overflow even next to INT_MIN or INT_MAX.
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(c.max - c.min));
    }
    // The widest range, whose width does not fit in an int, still spreads over both signs.
    Random random(1);
    bool negative = false, positive = false;
    for (int i = 0; i < 200; ++i) {
        const int value = random.Range(INT_MIN, INT_MAX);
        negative |= value < 0;
        positive |= value > 0;
    }
    EXPECT_TRUE(negative && positive);
}

TEST(RandomTest, EmptyRangeGivesItsMinimum) {
    Random random(9);
    EXPECT_EQ(random.Range(5, 5), 5);
    // Reversed whole-number bounds count as empty too: the first argument comes back, not the
    // smaller one.
    EXPECT_EQ(random.Range(5, -3), 5);
    EXPECT_EQ(random.Range(2.5f, 2.5f), 2.5f);
}

TEST(RandomTest, FloatsStayInTheClosedRange) {
    Random random(3);
    float lowest = 1.0f, highest = 0.0f;
    for (int i = 0; i < 10000; ++i) {
        const float value = random.Range(-1.5f, 1.0f);
        ASSERT_GE(value, -1.5f);
        ASSERT_LE(value, 1.0f);
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);
    }
    EXPECT_LT(lowest, -1.4f) << "draws spread over the whole range";
    EXPECT_GT(highest, 0.9f);
    // Reversed float bounds are held only to lie between the two, unlike the whole-number case
    // above.
    const float swapped = random.Range(4.0f, 2.0f);
    EXPECT_GE(swapped, 2.0f);
    EXPECT_LE(swapped, 4.0f);
}

}  // namespace
}  // namespace platform
