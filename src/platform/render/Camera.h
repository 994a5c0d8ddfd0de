#pragma once
// A camera on an object: it looks along its object's forward (+z) with its up (+y). Orthographic
// cameras show `orthographicSize` world units from the view's centre to its top edge; perspective ones a
// vertical field of view in degrees. Screen points are pixels of the current screen (Input's screen
// size), origin at the bottom left, y up; their z is the distance in front of the camera along its
// forward. The main camera is the first enabled camera on an active object tagged "MainCamera".
//
// A camera with a `fitWidthAspect` keeps the width of its view on screens narrower than that aspect:
// the view grows taller instead of thinner, so a portrait layout made for 9:16 shows the same
// horizontal extent on a 9:20 phone. `orthographicSize` and `fieldOfView` keep the values set; only
// what is drawn and every screen conversion use the widened view.
//
// `lensShift` slides the picture across the view's plane without moving the camera, in halves of the
// view's width and height (as a shifted lens does): y = -0.2 shows a fifth of the half height more
// below the centre and as much less above. The camera's position, and any bounds kept on it, stay.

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
    float fitWidthAspect = 0;    ///< width / height below which the view widens; 0: never. [Limit: >= 0]
    Vec2 lensShift{};            ///< in halves of the view's width and height. [Limit: -1..1 each]

    static Camera* main(const Scene& scene);

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;
    /// How much taller the view is than its size says: fitWidthAspect / aspect on narrower screens, else 1.
    float widening() const;
    /// Half the view's height in world units (orthographic): orthographicSize x widening.
    float viewHalfHeight() const { return orthographicSize * widening(); }
    /// The vertical field of view really drawn (perspective), degrees.
    float viewFieldOfView() const;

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
