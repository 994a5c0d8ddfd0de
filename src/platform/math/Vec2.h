/*
 * Plain value arithmetic on a pair of floats: the compound operators assign the result of the
 * binary ones, and normalising and distance both rest on Length.
 */
#pragma once
// Two floats: screen positions in pixels (origin bottom-left, y up), interface sizes, deltas.

#include <cmath>

namespace platform {

struct Vec2 {
    float x = 0, y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2& operator+=(Vec2 o) { return *this = *this + o; }
    constexpr Vec2& operator-=(Vec2 o) { return *this = *this - o; }
    constexpr bool operator==(const Vec2&) const = default;

    float Length() const { return std::sqrt(x * x + y * y); }
    // Saves the square root, so compare it with a squared limit: (3, 4) gives 25, to be held
    // against 5 * 5.
    constexpr float SqrLength() const { return x * x + y * y; }
    Vec2 Normalized() const {
        float l = Length();
        // A length of 1e-5 or less, or NaN, gives (0, 0) rather than a division by almost nothing,
        // so the result is not always unit length.
        return l > 1e-5f ? *this / l : Vec2{};
    }
    static float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
};

}  // namespace platform
