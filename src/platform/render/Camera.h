#pragma once
// A camera on an object: it looks along its object's forward (+z) with its up (+y). Orthographic
// cameras show `orthographicSize` world units from the view's centre to its top edge; perspective ones a
// vertical field of view in degrees. Screen points are pixels of the current screen (Input's screen
// size), origin at the bottom left, y up; their z is the distance in front of the camera along its
// forward. The main camera is the first enabled camera on an active object tagged "MainCamera".

#include "platform/math/Color.h"
#include "platform/math/Mat4.h"
#include "platform/math/Ray.h"
#include "platform/math/Vec2.h"
#include "platform/scene/Component.h"

namespace platform {

class Camera : public Component {
public:
    bool orthographic = true;
    float orthographicSize = 5;  ///< half the view height, world units. [Limit: > 0]
    float fieldOfView = 60;      ///< vertical, degrees. [Limit: 1..179]
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    int depth = 0;  ///< cameras draw in ascending depth
    Color backgroundColor = Color::Bytes(49, 77, 121);
    bool clearColor = true;      ///< false: draw over what earlier cameras drew (depth is cleared either way)
    unsigned cullingMask = ~0u;  ///< bit n set: objects on layer n are drawn by this camera

    static Camera* main(const Scene& scene);

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    Mat4 worldToCameraMatrix() const;  ///< world -> camera space (x right, y up, z forward)
    Mat4 projectionMatrix() const;     ///< camera space -> clip space
    Mat4 viewProjection() const { return projectionMatrix() * worldToCameraMatrix(); }

    /// x, y in pixels; z the distance in front of the camera (negative behind it).
    Vec3 WorldToScreenPoint(Vec3 world) const;
    /// The world point at screen (x, y) and distance z in front of the camera.
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    /// The ray from the near plane through the screen point (parallel rays for orthographic cameras).
    Ray ScreenPointToRay(Vec2 screen) const;
};

}  // namespace platform
