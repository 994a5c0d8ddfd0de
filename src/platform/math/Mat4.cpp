/*
 * Builds the transform and projection matrices, combines them and applies them to points and
 * directions. The builders start from the identity that a new Mat4 holds and overwrite only the
 * elements they need. Elements go through At(row, col), which hides the column-major storage.
 */
#include "platform/math/Mat4.h"

#include <cmath>
#include <numbers>

namespace platform {

Mat4 Mat4::Translate(Vec3 t) {
    Mat4 r;
    r.At(0, 3) = t.x;
    r.At(1, 3) = t.y;
    r.At(2, 3) = t.z;
    return r;
}

// Expects a unit quaternion. A quarter turn about z has z = w = 0.7071, so At(0, 0) is 0 and At(1,
// 0) is 1: x turns to y.
Mat4 Mat4::Rotate(Quat q) {
    Mat4 r;
    float x = q.x, y = q.y, z = q.z, w = q.w;
    r.At(0, 0) = 1 - 2 * (y * y + z * z);
    r.At(0, 1) = 2 * (x * y - w * z);
    r.At(0, 2) = 2 * (x * z + w * y);
    r.At(1, 0) = 2 * (x * y + w * z);
    r.At(1, 1) = 1 - 2 * (x * x + z * z);
    r.At(1, 2) = 2 * (y * z - w * x);
    r.At(2, 0) = 2 * (x * z - w * y);
    r.At(2, 1) = 2 * (y * z + w * x);
    r.At(2, 2) = 1 - 2 * (x * x + y * y);
    return r;
}

Mat4 Mat4::Scale(Vec3 s) {
    Mat4 r;
    r.At(0, 0) = s.x;
    r.At(1, 1) = s.y;
    r.At(2, 2) = s.z;
    return r;
}

// Scales first, then rotates, then moves, so the translation is neither scaled nor turned.
Mat4 Mat4::TRS(Vec3 t, Quat q, Vec3 s) { return Translate(t) * Rotate(q) * Scale(s); }

Mat4 Mat4::Perspective(float fovYDegrees, float aspect, float n, float f) {
    // Dividing by 360 halves the angle and turns it to radians in one go: 90 degrees gives t = 1.
    float t = 1.0f / std::tan(fovYDegrees * std::numbers::pi_v<float> / 360.0f);
    Mat4 r;
    // Clears the identity's diagonal; a 1 left in m[15] would be added to w.
    r.m[0] = r.m[5] = r.m[10] = r.m[15] = 0;
    r.At(0, 0) = t / aspect;
    r.At(1, 1) = t;
    r.At(2, 2) = (f + n) / (f - n);
    // With n = 1 and f = 3 the row is 2z - 3: z = 1 gives -1 over w = 1, z = 3 gives 3 over w = 3,
    // so depth runs from -1 to 1. n and f must differ.
    r.At(2, 3) = -2 * f * n / (f - n);
    r.At(3, 2) = 1;  // w = z: the camera looks along +z
    return r;
}

// The bottom row stays 0 0 0 1, so w is 1 and size does not shrink with distance.
Mat4 Mat4::Orthographic(float halfHeight, float aspect, float n, float f) {
    Mat4 r;
    r.At(0, 0) = 1.0f / (halfHeight * aspect);
    r.At(1, 1) = 1.0f / halfHeight;
    r.At(2, 2) = 2.0f / (f - n);
    r.At(2, 3) = -(f + n) / (f - n);
    return r;
}

Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += At(row, k) * o.At(k, col);
            r.At(row, col) = s;
        }
    return r;
}

Vec4 Mat4::operator*(Vec4 v) const {
    return {At(0, 0) * v.x + At(0, 1) * v.y + At(0, 2) * v.z + At(0, 3) * v.w,
            At(1, 0) * v.x + At(1, 1) * v.y + At(1, 2) * v.z + At(1, 3) * v.w,
            At(2, 0) * v.x + At(2, 1) * v.y + At(2, 2) * v.z + At(2, 3) * v.w,
            At(3, 0) * v.x + At(3, 1) * v.y + At(3, 2) * v.z + At(3, 3) * v.w};
}

Vec3 Mat4::MultiplyPoint(Vec3 p) const {
    Vec4 r = *this * Vec4{p.x, p.y, p.z, 1};
    // Keeps the divide away from zero for points in the camera's plane.
    float w = std::fabs(r.w) > 1e-12f ? r.w : 1e-12f;
    return {r.x / w, r.y / w, r.z / w};
}

Vec3 Mat4::MultiplyPoint3x4(Vec3 p) const {
    Vec4 r = *this * Vec4{p.x, p.y, p.z, 1};
    return {r.x, r.y, r.z};
}

Vec3 Mat4::MultiplyVector(Vec3 v) const {
    // With w = 0 the translation column drops out, as a direction has no position.
    Vec4 r = *this * Vec4{v.x, v.y, v.z, 0};
    return {r.x, r.y, r.z};
}

Mat4 Mat4::Transposed() const {
    Mat4 r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) r.At(row, col) = At(col, row);
    return r;
}

Mat4 Mat4::Inverse() const {
    // Gauss-Jordan with partial pivoting on a copy.
    float a[4][8];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            a[r][c] = At(r, c);
            a[r][c + 4] = r == c ? 1.0f : 0.0f;
        }
    for (int c = 0; c < 4; ++c) {
        int pivot = c;
        for (int r = c + 1; r < 4; ++r)
            if (std::fabs(a[r][c]) > std::fabs(a[pivot][c])) pivot = r;
        // No usable pivot is left in this column, so the matrix counts as singular. The limit is
        // absolute: a scale below 1e-12 ends here too.
        if (std::fabs(a[pivot][c]) < 1e-12f) return Identity();
        if (pivot != c)
            for (int k = 0; k < 8; ++k) std::swap(a[c][k], a[pivot][k]);
        float inv = 1.0f / a[c][c];
        for (int k = 0; k < 8; ++k) a[c][k] *= inv;
        for (int r = 0; r < 4; ++r) {
            if (r == c) continue;
            // Copied first, because the loop below sets a[r][c] itself to zero.
            float f = a[r][c];
            for (int k = 0; k < 8; ++k) a[r][k] -= f * a[c][k];
        }
    }
    Mat4 out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) out.At(r, c) = a[r][c + 4];
    return out;
}

}  // namespace platform
