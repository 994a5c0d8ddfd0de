#pragma once
// Where an object shows on the screen: the pixel rectangle that covers every mesh drawn at or under
// it, measured from the meshes' boxes (each mesh fills its `size` box, centred on its object), so
// tests and layouts can ask what a player sees without reading pixels. Main thread only.

#include "platform/math/Vec2.h"

namespace platform {

class Camera;
class Object;

struct ScreenBox {
    Vec2 min, max;      ///< screen pixels, origin bottom left
    bool empty = true;  ///< nothing under the object draws
};

/// The rectangle covering the enabled mesh renderers on active objects at or under `root`, as
/// `camera` projects them (corners behind the camera count as they project).
ScreenBox ProjectedBounds(const Camera& camera, Object& root);

}  // namespace platform
