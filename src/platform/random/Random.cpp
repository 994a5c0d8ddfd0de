#include "platform/random/Random.h"

#include <algorithm>

namespace platform {

Random::Random(std::uint32_t seed) : engine(seed) {}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // maxExclusive - 1 cannot overflow: maxExclusive > minInclusive >= INT_MIN.
    std::uniform_int_distribution<int> draw(minInclusive, maxExclusive - 1);
    return draw(engine);
}

float Random::Range(float min, float max) {
    // Dividing by the engine's largest output (not one more) makes both ends reachable. Double keeps
    // the 32 bits of the draw; the clamp absorbs rounding in the final narrowing to float.
    const double unit = static_cast<double>(engine()) / static_cast<double>(std::mt19937::max());
    const double value = static_cast<double>(min) + (static_cast<double>(max) - min) * unit;
    return std::clamp(static_cast<float>(value), std::min(min, max), std::max(min, max));
}

}  // namespace platform
