#pragma once
// 4 x 4 float matrices, column-major (m[column * 4 + row]) as OpenGL takes them. Points are columns:
// (A * B) * p applies B first.

#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"

namespace platform {

struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;
};

struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Mat4 Identity() { return {}; }
    static Mat4 Translate(Vec3 t);
    static Mat4 Rotate(Quat q);
    static Mat4 Scale(Vec3 s);
    static Mat4 TRS(Vec3 t, Quat r, Vec3 s);
    /// Camera space (x right, y up, z forward) to clip space; depth -1 at zNear, +1 at zFar.
    static Mat4 Perspective(float fovYDegrees, float aspect, float zNear, float zFar);
    static Mat4 Orthographic(float halfHeight, float aspect, float zNear, float zFar);

    float& At(int row, int col) { return m[col * 4 + row]; }
    float At(int row, int col) const { return m[col * 4 + row]; }

    Mat4 operator*(const Mat4& o) const;
    Vec4 operator*(Vec4 v) const;
    /// Full transform with the perspective divide.
    Vec3 MultiplyPoint(Vec3 p) const;
    /// Affine transform (ignores the bottom row).
    Vec3 MultiplyPoint3x4(Vec3 p) const;
    Vec3 MultiplyVector(Vec3 v) const;
    /// The inverse; the identity when the matrix is singular.
    Mat4 Inverse() const;
    Mat4 Transposed() const;
};

}  // namespace platform
