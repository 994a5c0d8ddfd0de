#pragma once
// Seeded random numbers, so that a run with the same --seed draws the same bystanders, rush-hour layouts
// and ad outcomes.

#include <cstdint>
#include <random>

namespace platform {

/// One random stream. The same seed gives the same sequence of draws, in the same order of calls. The
/// engine (std::mt19937) is fully fixed by the C++ standard, and the float draw is our own arithmetic on
/// it; the whole-number draw uses std::uniform_int_distribution, whose algorithm the standard leaves to
/// the library: sequences are the same on every libstdc++ build (Debian, our only target), but would
/// differ under another standard library. Not thread-safe: one stream per thread.
class Random {
public:
    explicit Random(std::uint32_t seed);

    /// A whole number in [minInclusive, maxExclusive). When the range is empty (maxExclusive <=
    /// minInclusive) gives minInclusive and draws nothing. Any int bounds, INT_MIN and INT_MAX included.
    int Range(int minInclusive, int maxExclusive);
    /// A number in [min, max], both ends included. When max < min the result lies in [max, min];
    /// when they are equal, gives min. One draw either way. Bounds must be finite.
    float Range(float min, float max);

private:
    std::mt19937 engine;
};

}  // namespace platform
