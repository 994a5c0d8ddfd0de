#pragma once
// Where a player's finger goes to hold a waiting group so that its first preview's figure comes over a
// point of the floor: pressed at the group's middle, carried as far on the screen as the preview must
// go. The previews hover 2.5 above the people over the yellow line and move on the screen as far as the
// finger does.

#include "core/GameManager.h"
#include "pieces/Drags.h"
#include "platform/input/Input.h"
#include "platform/math/Vec2.h"
#include "platform/render/Camera.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"

namespace testing_support {

struct HoldPath {
    platform::Vec2 from;  ///< the press, on the group
    platform::Vec2 to;    ///< where the finger ends

    static HoldPath Over(const platform::Scene& scene, const game::Drags& group, platform::Vec3 floor) {
        const platform::Camera& cam = *platform::Camera::main(scene);
        auto screen = [&cam](platform::Vec3 world) {
            platform::Vec3 p = cam.WorldToScreenPoint(world);
            return platform::Vec2{p.x, p.y};
        };
        platform::Vec3 middle{};
        for (platform::Object* p : group.child) middle += p->transform().position();
        middle = middle * (1.0f / static_cast<float>(group.child.size()));
        platform::Vec3 first = group.child[0]->transform().localPosition();
        platform::Vec3 home = group.transform().TransformPoint(first);
        float line = game::GameManager::Instance()->standingPoint->transform().position().z;
        platform::Vec2 hover = screen({home.x, home.y + 2.5f, line + first.z});
        platform::Vec2 from = screen({middle.x, 0.9f, middle.z});
        return {from, from + (screen({floor.x, 0.25f, floor.z}) - hover)};
    }

    /// Presses at `from` and carries the pointer towards `to` in `moves` even steps, a frame (`step`)
    /// each, stopping after `made` of them. The pointer stays down.
    template <typename StepFn>
    void Carry(platform::Input& in, int moves, int made, StepFn step) const {
        in.InjectMouseMove(from);
        in.InjectMouseButton(0, true);
        step();
        for (int i = 1; i <= made; ++i) {
            in.InjectMouseMove(from + (to - from) * (static_cast<float>(i) / static_cast<float>(moves)));
            step();
        }
    }
    template <typename StepFn>
    void Carry(platform::Input& in, int moves, StepFn step) const {
        Carry(in, moves, moves, step);
    }
};

}  // namespace testing_support
