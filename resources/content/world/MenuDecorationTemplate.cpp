/*
 * Builds a small station scene from primitive meshes under one root object, with people who
 * breathe through their idle clip. Build moves the root first, the helpers then add parts in the
 * root's local space, and a last pass puts the whole tree on one layer. In that space y 0 is the
 * top of the grass and y 0.5 the top of the platform. The helpers share nothing but the root, and
 * of them only People needs its position to be set already.
 */
#include "content/world/MenuDecorationTemplate.h"

#include <string>

#include "content/world/FigureBuilder.h"
#include "content/world/Palette.h"
#include "content/world/PersonAnimation.h"
#include "content/world/Shapes.h"
#include "platform/anim/Animator.h"
#include "platform/render/BlobShadow.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"

namespace content {

using platform::MeshKind;
using platform::Object;
using platform::Vec3;

namespace {

void Ground(Object& root) {
    AddPart(root, "Island", MeshKind::Cylinder, {22, 1.2f, 16}, {0, -0.6f, 0}, Matte(Palette::Grass()));
    // The soil reaches up to y -0.8 while the grass disc goes down to -1.2, so the two overlap and
    // no gap shows between them.
    AddPart(root, "IslandSoil", MeshKind::Cylinder, {21.4f, 1.6f, 15.4f}, {0, -1.6f, 0},
            Matte(Rgb(170, 120, 86)));
    AddPart(root, "Platform", MeshKind::RoundedBox, {12, 0.5f, 3.6f}, {0, 0.25f, -1.6f},
            Matte(Palette::PlatformStone()), {}, 0.15f);
    // The stripe spans y 0.495 to 0.525: sunk a little into the platform, whose top is 0.5, and
    // proud enough not to flicker against it.
    AddPart(root, "Line", MeshKind::Box, {11.6f, 0.03f, 0.22f}, {0, 0.51f, -0.2f},
            Matte(Palette::SafetyYellow()));
    AddPart(root, "Ballast", MeshKind::RoundedBox, {18, 0.2f, 2.6f}, {0, 0.1f, 1.5f},
            Matte(Rgb(160, 148, 136)), {}, 0.08f);
    for (float z : {0.9f, 2.1f})
        AddPart(root, "Rail", MeshKind::Box, {18, 0.1f, 0.1f}, {0, 0.26f, z}, Matte(Rgb(176, 178, 188)));
}

void ToyTrain(Object& root) {
    const Vec3 at{-0.8f, 1.5f, 1.5f};
    AddPart(root, "TrainBody", MeshKind::RoundedBox, {9, 2.1f, 2.4f}, at, Matte(Palette::TrainBody()), {},
            0.45f);
    AddPart(root, "TrainStripe", MeshKind::RoundedBox, {9.06f, 0.3f, 2.46f}, at + Vec3{0, -0.35f, 0},
            Matte(Palette::TrainStripe()), {}, 0.12f);
    AddPart(root, "TrainRoof", MeshKind::RoundedBox, {8.6f, 0.3f, 2.2f}, at + Vec3{0, 1.1f, 0},
            Matte(Palette::TrainStripe()), {}, 0.14f);
    // Offsets along the body are -3.0, -1.2, 0.6 and 2.4. The body's near face is 1.2 from its
    // centre, so panes centred at 1.22 stand slightly out of it on the side the menu camera sees.
    for (int i = 0; i < 4; ++i)
        AddPart(root, "TrainWindow", MeshKind::RoundedBox, {1.3f, 0.75f, 0.05f},
                at + Vec3{-3.0f + 1.8f * static_cast<float>(i), 0.35f, -1.22f},
                Glowing(Palette::Glass(), Rgb(40, 60, 70)), {}, 0.1f);
    AddPart(root, "TrainDoor", MeshKind::RoundedBox, {0.9f, 1.55f, 0.06f}, at + Vec3{3.3f, -0.15f, -1.22f},
            Matte(Palette::TrainDoor()), {}, 0.08f);
    AddPart(root, "TrainNose", MeshKind::RoundedBox, {1.6f, 2.1f, 2.4f}, at + Vec3{5.0f, 0, 0},
            Matte(Palette::TrainBody()), {}, 0.8f);
    AddPart(root, "TrainLamp", MeshKind::Sphere, {0.3f, 0.3f, 0.2f}, at + Vec3{5.6f, -0.4f, -0.9f},
            Glowing(Rgb(255, 244, 200), Rgb(255, 220, 140)));
    // Only x follows `at`; height and depth are fixed in the root's space, so moving the train
    // means changing them too. The 90 degree turn lays the cylinder's axis along z.
    for (float x : {-3.5f, -2.2f, 2.2f, 3.5f})
        AddPart(root, "TrainWheel", MeshKind::Cylinder, {0.6f, 0.16f, 0.6f}, {at.x + x, 0.45f, 0.28f},
                Matte(Rgb(52, 56, 66)), {90, 0, 0});
}

void Tree(Object& root, Vec3 at, float size, int shade) {
    AddPart(root, "Trunk", MeshKind::Cylinder, {0.3f * size, 1.6f * size, 0.3f * size},
            at + Vec3{0, 0.8f * size, 0}, Matte(Rgb(150, 102, 70)));
    // Crown heights scale with the trunk, so its top stays buried at any size: at 1.2 the trunk
    // ends at 1.92 and the crown starts at 1.38.
    AddPart(root, "Crown", MeshKind::Sphere, Vec3{1.9f, 1.7f, 1.9f} * size, at + Vec3{0, 2.0f * size, 0},
            Matte(Palette::Leaf(shade)));
    AddPart(root, "CrownTop", MeshKind::Sphere, Vec3{1.2f, 1.1f, 1.2f} * size,
            at + Vec3{0.2f * size, 2.8f * size, 0}, Matte(Palette::Leaf(shade + 1)));
}

void Sign(Object& root) {
    const Vec3 at{4.6f, 0.5f, -2.6f};
    for (float x : {-0.9f, 0.9f})
        AddPart(root, "SignPost", MeshKind::Cylinder, {0.12f, 2.0f, 0.12f}, at + Vec3{x, 1.0f, 0},
                Matte(Rgb(60, 70, 84)));
    AddPart(root, "SignBoard", MeshKind::RoundedBox, {2.4f, 0.7f, 0.12f}, at + Vec3{0, 2.05f, 0},
            Matte(Palette::TrainStripe()), {}, 0.1f);
    AddPart(root, "SignBand", MeshKind::Box, {1.9f, 0.14f, 0.14f}, at + Vec3{0, 2.05f, 0},
            Matte(Rgb(255, 255, 255)));
}

void People(Object& root) {
    const Vec3 spots[] = {{-4.2f, 0.5f, -2.2f},
                          {-2.8f, 0.5f, -1.4f},
                          {-1.2f, 0.5f, -2.4f},
                          {0.6f, 0.5f, -1.5f},
                          {2.2f, 0.5f, -2.3f}};
    // Paired with `spots` by index, so both arrays and the loop's 5 must change together. Numbers
    // above 10 would put hats on these people.
    const int variants[] = {1, 5, 3, 7, 2};
    for (int i = 0; i < 5; ++i) {
        Object& person = root.scene().CreateObject("Waiting" + std::to_string(i + 1), &root.transform());
        person.transform().SetLocalPosition(spots[i]);
        person.transform().SetLocalEulerAngles({0, -12.0f + 6.0f * static_cast<float>(i), 0});
        auto& shadow = person.AddComponent<platform::BlobShadow>();
        shadow.radius = 0.36f;
        // This is a world height, taken from the root's current position: -40 + 0.5 = -39.5. A
        // root moved afterwards would leave the shadows behind.
        shadow.floorHeight = root.transform().position().y + 0.5f;
        // The idle clip keys the animated object's local position to zero, so it runs on a child;
        // on the person itself it would pull everyone to the root's origin.
        Object& body = root.scene().CreateObject("Body", &person.transform());
        body.AddComponent<platform::Animator>(PersonAnimation::Controller());
        FigureBuilder::Build(body, Palette::PersonStyle(variants[i], i), FigureBuilder::Finish::Solid);
    }
}

void Clouds(Object& root) {
    const Vec3 clouds[] = {{-6, 9, 8}, {5, 10.5f, 10}, {0, 8, 14}};
    for (const Vec3& c : clouds)
        for (int i = 0; i < 3; ++i) {
            platform::Material white = Matte(Rgb(255, 255, 255));
            white.unlit = true;
            // The middle puff (i = 1) is 0.8 times the size and 0.2 higher; the outer two sit 1.4
            // to either side.
            AddPart(root, "Cloud", MeshKind::Sphere,
                    Vec3{2.2f, 1.4f, 1.4f} * (1.0f - 0.2f * static_cast<float>(i % 2)),
                    c + Vec3{(static_cast<float>(i) - 1) * 1.4f, 0.2f * static_cast<float>(i % 2), 0}, white);
        }
}

}  // namespace

void MenuDecorationTemplate::Build(Object& root) {
    root.transform().SetPosition(kPosition);
    Ground(root);
    ToyTrain(root);
    Tree(root, {-7.5f, 0, -1.0f}, 1.0f, 0);
    Tree(root, {7.8f, 0, 0.5f}, 1.2f, 1);
    Tree(root, {-5.5f, 0, 5.0f}, 0.9f, 2);
    Sign(root);
    People(root);
    Clouds(root);
    // Has to come after every helper, since parts added later would keep their own layer and be
    // missing from the menu camera's picture.
    SetLayerRecursively(root, kLayer);
}

}  // namespace content
