/*
 * Assembles a planter from simple meshes under the root it is given, then adds a trigger box, a
 * navigation obstacle and a blob shadow. The root's layer is set before the first part because
 * AddPart copies the parent's layer to the child it makes.
 */
#include "content/world/PlanterTemplate.h"

#include "content/world/Palette.h"
#include "content/world/Shapes.h"
#include "platform/nav/NavObstacle.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/BlobShadow.h"
#include "platform/scene/Object.h"

namespace content {

using platform::MeshKind;
using platform::Object;
using platform::Vec3;

void PlanterTemplate::Build(Object& root) {
    root.layer = kLayer;
    const float w = kWidth, l = kLength;
    Object& pot = AddPart(root, "Pot", MeshKind::RoundedBox, {w, 0.62f, l}, {0, 0.31f, 0},
                          Matte(Rgb(214, 124, 82)), {}, 0.12f);
    AddPart(root, "Rim", MeshKind::RoundedBox, {w + 0.1f, 0.1f, l + 0.1f}, {0, 0.64f, 0},
            Matte(Rgb(192, 104, 70)), {}, 0.05f);
    for (int i = 0; i < 3; ++i) {
        float z = (static_cast<float>(i) - 1) * 0.72f;
        // The bushes stand at z -0.72, 0 and 0.72, closer than their 0.95 width so they merge into
        // one hedge; i % 2 lifts the middle one from 0.98 to 1.02.
        AddPart(root, "Hedge", MeshKind::Sphere, {0.95f, 0.78f, 0.95f}, {0, 0.98f + 0.04f * (i % 2), z},
                Matte(Palette::Leaf(i)));
    }
    const Vec3 flowers[] = {
        {0.25f, 1.32f, -0.75f}, {-0.22f, 1.3f, -0.1f}, {0.2f, 1.34f, 0.5f}, {-0.18f, 1.28f, 0.85f}};
    const platform::Color petals[] = {Rgb(255, 120, 170), Rgb(255, 230, 90), Rgb(255, 255, 255),
                                      Rgb(255, 150, 90)};
    for (int i = 0; i < 4; ++i)
        AddPart(root, "Flower", MeshKind::Sphere, {0.2f, 0.14f, 0.2f}, flowers[i], Matte(petals[i]));

    auto& bump = pot.AddComponent<platform::BoxCollider>();
    bump.SetTrigger(true);
    bump.SetSize({w, 1.3f, l});
    // The pot already sits 0.31 above the root, so 0.34 here is 0.65 in the root's frame: trigger
    // and obstacle cover the same box, from the ground to 1.3.
    bump.SetCenter({0, 0.34f, 0});
    auto& obstacle = root.AddComponent<platform::NavObstacle>();
    obstacle.size = {w, 1.3f, l};
    obstacle.center = {0, 0.65f, 0};
    auto& shadow = root.AddComponent<platform::BlobShadow>();
    shadow.radius = 1.2f;
    shadow.opacity = 0.22f;
    SetLayerRecursively(root, kLayer);
}

}  // namespace content
