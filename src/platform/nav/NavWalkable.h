#pragma once
// Marks a box on its object as floor for the navigation mesh: the box's upward faces are walked on,
// the rest of it is solid. With `walkable` false the whole box is solid (a wall, a bench), cutting the
// floor under and around it. Floors are read when NavWorld builds (at boot); moving, resizing or
// switching one off later changes nothing until the next NavWorld::Build.

#include "platform/math/Vec3.h"
#include "platform/scene/Component.h"

namespace platform {

struct NavGeometry;

class NavWalkable : public Component {
public:
    Vec3 center{};       ///< box centre in the object's local space
    Vec3 size{1, 1, 1};  ///< box size in the object's local units (the object's scale applies). [Limit: >= 0]
    bool walkable = true;  ///< false: solid everywhere, nothing stands on it

    /// Adds the box's twelve triangles in world space. A face is walkable when the box is and the face
    /// points up within `maxSlopeDegrees` of straight up (so a box turned on its side still has a top).
    void AppendTo(NavGeometry& geometry, float maxSlopeDegrees) const;
};

}  // namespace platform
