/*
 * Builds scene objects, bare or with a collider, and returns references so that a test can go on
 * moving or switching them. The collider builders go through Place, which sets position, layer and
 * tag before the collider is added. The physics world is fetched from the scene at each call and
 * not stored, as some tests reset the scene between cases.
 */
#pragma once
// A scene fixture that builds colliders in one line each, for the physics tests.

#include <string>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/Object.h"
#include "support/SceneFixture.h"

namespace testing_support {

class ColliderScene : public SceneFixture {
protected:
    platform::PhysicsWorld& world() { return platform::PhysicsWorld::Of(scene()); }

    platform::Object& Place(const std::string& name, platform::Vec3 position, int layer = 0,
                            const std::string& tag = "Untagged") {
        platform::Object& o = scene().CreateObject(name);
        o.transform().SetPosition(position);
        o.layer = layer;
        o.tag = tag;
        return o;
    }
    // The size is the full edge length: a box 0.2 high at y = 0 has its top at 0.1.
    platform::BoxCollider& Box(const std::string& name, platform::Vec3 position, platform::Vec3 size,
                               int layer = 0, const std::string& tag = "Untagged") {
        auto& box = Place(name, position, layer, tag).AddComponent<platform::BoxCollider>();
        box.SetSize(size);
        return box;
    }
    // The trigger flag comes before the layer here, so a layer passed as the fourth argument would
    // silently become true.
    platform::SphereCollider& Sphere(const std::string& name, platform::Vec3 position, float radius,
                                     bool trigger = false, int layer = 0) {
        auto& sphere = Place(name, position, layer).AddComponent<platform::SphereCollider>();
        sphere.SetRadius(radius);
        sphere.SetTrigger(trigger);
        return sphere;
    }
    /// Upright, like a person: radius 0.5, height 2.
    platform::CapsuleCollider& Capsule(const std::string& name, platform::Vec3 position, bool trigger = false,
                                       int layer = 0) {
        // Radius and height stay at the component's defaults, so a capsule at y = 1.1 spans 0.1 to
        // 2.1.
        auto& capsule = Place(name, position, layer).AddComponent<platform::CapsuleCollider>();
        capsule.SetTrigger(trigger);
        return capsule;
    }
};

}  // namespace testing_support
