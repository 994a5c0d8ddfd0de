/*
 * Projects the eight corners of each enabled mesh's size box to the screen and grows one rectangle
 * around them.
 */
#include "platform/render/ScreenBounds.h"

#include <algorithm>

#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Object.h"

namespace platform {

ScreenBox ProjectedBounds(const Camera& camera, Object& root) {
    ScreenBox box;
    for (MeshRenderer* mesh : root.GetComponentsInChildren<MeshRenderer>()) {
        if (!mesh->enabled()) continue;
        const Vec3 half = mesh->size * 0.5f;
        for (int corner = 0; corner < 8; ++corner) {
            // The corner's three bits pick the signs: 5 is binary 101, giving +x, -y, +z.
            Vec3 local{corner & 1 ? half.x : -half.x, corner & 2 ? half.y : -half.y,
                       corner & 4 ? half.z : -half.z};
            Vec3 p = camera.WorldToScreenPoint(mesh->transform().TransformPoint(local));
            // The first corner sets both ends; otherwise the default box values would count as a
            // point.
            if (box.empty) {
                box.min = box.max = {p.x, p.y};
                box.empty = false;
            }
            box.min = {std::min(box.min.x, p.x), std::min(box.min.y, p.y)};
            box.max = {std::max(box.max.x, p.x), std::max(box.max.y, p.y)};
        }
    }
    return box;
}

}  // namespace platform
