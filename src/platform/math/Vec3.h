/*
 * Small vector arithmetic on values: operands are taken by copy, and only the compound assignments
 * change the object they are called on. Whatever needs a length goes through Length(), whose
 * square root keeps those functions from being constexpr like the rest.
 */
#pragma once
// Three floats in world units. World: y up, x to the right of the screen, z from the platform towards
// the train (left-handed).

#include <cmath>

namespace platform {

struct Vec3 {
    float x = 0, y = 0, z = 0;

    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vec3& operator+=(Vec3 o) { return *this = *this + o; }
    constexpr Vec3& operator-=(Vec3 o) { return *this = *this - o; }
    constexpr Vec3& operator*=(float s) { return *this = *this * s; }
    // Exact comparison with no tolerance: a rounding difference makes two vectors unequal, and a
    // NaN component never equals itself.
    constexpr bool operator==(const Vec3&) const = default;

    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float SqrLength() const { return x * x + y * y + z * z; }
    Vec3 Normalized() const {
        float l = Length();
        // The result is either unit length or, for a length up to 1e-5, zero; (3, 0, 4) gives
        // (0.6, 0, 0.8).
        return l > 1e-5f ? *this / l : Vec3{};
    }

    static constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Order matters: Cross(Right(), Up()) is Forward(), and swapping the arguments negates it.
    static constexpr Vec3 Cross(Vec3 a, Vec3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
    // t is not clamped, so 1.5 lands beyond b.
    static constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
    /// Moves a towards b by at most maxStep, never past b.
    static Vec3 MoveTowards(Vec3 a, Vec3 b, float maxStep) {
        Vec3 d = b - a;
        float l = d.Length();
        // With maxStep 4, x goes 0, 4, 8, then exactly 10. The second test avoids dividing by a
        // near-zero length when maxStep is smaller still.
        return (l <= maxStep || l < 1e-6f) ? b : a + d / l * maxStep;
    }

    static constexpr Vec3 Zero() { return {0, 0, 0}; }
    static constexpr Vec3 One() { return {1, 1, 1}; }
    static constexpr Vec3 Up() { return {0, 1, 0}; }
    static constexpr Vec3 Down() { return {0, -1, 0}; }
    static constexpr Vec3 Right() { return {1, 0, 0}; }
    static constexpr Vec3 Forward() { return {0, 0, 1}; }
};

constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }

}  // namespace platform
