/*
 * Converts between world space, camera space and screen pixels. The matrices serve drawing, while
 * the two point conversions do the lens arithmetic by hand, so a change to the projection has to
 * be made in both places. Widening enters through the half height or the field of view; the lens
 * shift is subtracted on the way to the screen and added back on the way to the world.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"

namespace platform {

Camera* Camera::main(const Scene& scene) {
    return scene.FindFirstObjectOfType<Camera>(
        [](const Camera& c) { return c.gameObject().CompareTag("MainCamera"); });
}

// Never below 1, so aspect() neither divides by zero nor becomes zero when the input reports an
// empty screen.
int Camera::pixelWidth() const { return std::max(1, scene().input().screenWidth); }
int Camera::pixelHeight() const { return std::max(1, scene().input().screenHeight); }
float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

float Camera::widening() const {
    const float a = aspect();
    // Made for 9:16 (0.5625) and shown at 9:20 (0.45), the factor is 1.25. A half height of 5
    // becomes 6.25, and the half width stays 6.25 x 0.45 = 5 x 0.5625.
    return fitWidthAspect > 0 && a < fitWidthAspect ? fitWidthAspect / a : 1.0f;
}

float Camera::viewFieldOfView() const {
    constexpr float kToRadians = std::numbers::pi_v<float> / 360.0f;  // and halved
    // The factor scales the tangent of the half angle, as the view's height does, not the angle:
    // 60 degrees widened by 1.25 gives about 71.6, not 75.
    return std::atan(std::tan(fieldOfView * kToRadians) * widening()) / kToRadians;
}

Mat4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    // Undoes the position first, then the rotation. The object's scale is left out, so scaling it
    // does not distort the picture.
    return Mat4::Rotate(t.rotation().Inverse()) * Mat4::Translate(-t.position());
}

Mat4 Camera::projectionMatrix() const {
    Mat4 lens = orthographic ? Mat4::Orthographic(viewHalfHeight(), aspect(), nearClipPlane, farClipPlane)
                             : Mat4::Perspective(viewFieldOfView(), aspect(), nearClipPlane, farClipPlane);
    if (lensShift == Vec2{}) return lens;
    // Clip x' = x - shift.x * w: a slide of the picture in normalised device units, for both kinds.
    Mat4 slide = Mat4::Identity();
    slide.m[12] = -lensShift.x;
    slide.m[13] = -lensShift.y;
    return slide * lens;
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    Vec3 cam = worldToCameraMatrix().MultiplyPoint3x4(world);
    float halfH = orthographic ? viewHalfHeight()
                               : cam.z * std::tan(viewFieldOfView() * std::numbers::pi_v<float> / 360.0f);
    // A perspective point level with the camera has z = 0 and would divide by zero below.
    if (std::fabs(halfH) < 1e-12f) halfH = 1e-12f;
    float ndcX = cam.x / (halfH * aspect()) - lensShift.x;
    float ndcY = cam.y / halfH - lensShift.y;
    return {(ndcX + 1) * 0.5f * pixelWidth(), (ndcY + 1) * 0.5f * pixelHeight(), cam.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    float ndcX = screen.x / pixelWidth() * 2 - 1 + lensShift.x;
    float ndcY = screen.y / pixelHeight() * 2 - 1 + lensShift.y;
    float halfH = orthographic ? viewHalfHeight()
                               : screen.z * std::tan(viewFieldOfView() * std::numbers::pi_v<float> / 360.0f);
    Vec3 cam{ndcX * halfH * aspect(), ndcY * halfH, screen.z};
    return transform().position() + transform().rotation() * cam;
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
    Vec3 nearPoint = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane});
    if (orthographic) return {nearPoint, transform().forward()};
    // The direction comes from the step between the camera and the near point, so a perspective
    // camera needs a nearClipPlane above 0.
    return {nearPoint, (nearPoint - transform().position()).Normalized()};
}

}  // namespace platform
