/*
 * Assembles the train from simple meshes under one moving carriage, then adds the components that
 * play it to the root. The clips move the carriage, and walls, doors and riders go along as its
 * children. Body parts are placed in the carriage's frame, where y 0 is the floor and the platform
 * side is at negative z. The names "Carriage", "Door<n>", "Left" and "Right" are paths in the
 * clips, so a renamed part would no longer be moved.
 */
#include "content/world/TrainTemplate.h"

#include <cmath>
#include <string>
#include <vector>

#include "content/world/FigureBuilder.h"
#include "content/world/Palette.h"
#include "content/world/Shapes.h"
#include "content/world/TrainAnimation.h"
#include "content/world/TrainCheerOverlay.h"
#include "content/world/TrainLayout.h"
#include "content/world/TrainRiders.h"
#include "platform/anim/Animator.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "stages/EventAnim.h"

namespace content {

using L = TrainLayout;
using platform::Color;
using platform::MeshKind;
using platform::Object;
using platform::Vec3;

namespace {

Object& Child(Object& parent, std::string name, Vec3 local) {
    return AddChild(parent, std::move(name), local, TrainTemplate::kLayer);
}

/// A solid part of the body that people bump into (a trigger: presses and casts pass through it).
Object& Wall(Object& carriage, std::string name, Vec3 size, Vec3 at, Color colour, float corner = 0.06f) {
    Object& part =
        AddPart(carriage, std::move(name), MeshKind::RoundedBox, size, at, Matte(colour), {}, corner);
    auto& box = part.AddComponent<platform::BoxCollider>();
    box.SetSize(size);
    box.SetTrigger(true);
    box.groupContacts = false;  // the body's parts touch one another for good
    return part;
}

void Underbody(Object& c) {
    // Centred half its thickness down, so the floor's top is exactly y 0.
    AddPart(c, "Floor", MeshKind::RoundedBox, {2 * L::kHalfLength, 0.3f, 2 * L::kHalfWidth}, {0, -0.15f, 0},
            Matte(Palette::TrainFloor()), {}, 0.1f);
    AddPart(c, "Skirt", MeshKind::Box, {2 * L::kHalfLength - 0.6f, 1.0f, 2 * L::kHalfWidth - 0.5f},
            {0, -0.8f, 0}, Matte(Rgb(74, 84, 100)));
    // The turn about x lays the cylinder's axis along z, so 0.22 becomes the wheel's thickness
    // across the train.
    for (float x : {-7.4f, -5.8f, 5.8f, 7.4f})
        for (float z : {-2.9f, 2.9f})
            AddPart(c, "Wheel", MeshKind::Cylinder, {0.9f, 0.22f, 0.9f}, {x, -1.15f, z},
                    Matte(Rgb(52, 56, 66)), {90, 0, 0});
}

/// A white wall with a rounded teal cap along its top: from the high camera the carriage reads as a
/// bright outline around the seats.
Object& CappedWall(Object& c, std::string name, Vec3 size, Vec3 at) {
    Object& wall = Wall(c, std::move(name), size, at, Palette::TrainBody());
    // The cap hangs on the carriage, not on the wall, hence the added `at`. Its centre is 0.05
    // over the wall's top and its half height 0.07, so it sinks in by 0.02 and leaves no gap.
    AddPart(c, "Cap", MeshKind::RoundedBox, {size.x + 0.04f, 0.14f, size.z + 0.12f},
            at + Vec3{0, size.y * 0.5f + 0.05f, 0}, Matte(Palette::TrainStripe()), {}, 0.06f);
    return wall;
}

void FarSide(Object& c) {
    const float len = 2 * L::kHalfLength, h = L::kWallHeight, t = L::kWallThickness;
    // The wall's inner face is at z 3.0; a stripe 0.04 thick centred on 2.98 lies flat against it.
    const float inner = L::kFarWallZ - t * 0.5f - 0.02f;
    CappedWall(c, "FarWall", {len, h, t}, {0, h * 0.5f, L::kFarWallZ});
    AddPart(c, "FarStripe", MeshKind::Box, {len - 0.4f, 0.24f, 0.04f}, {0, 0.72f, inner},
            Matte(Palette::TrainStripe()));
    for (int i = 0; i < 6; ++i) {
        float x = -7.5f + 3.0f * static_cast<float>(i);
        AddPart(c, "Window", MeshKind::RoundedBox, {2.3f, 1.0f, 0.05f}, {x, 1.75f, inner},
                Glowing(Palette::Glass(), Rgb(40, 60, 70)), {}, 0.02f);
    }
    for (float side : {-1.0f, 1.0f}) {
        const float x = side * (L::kHalfLength - t * 0.5f);
        CappedWall(c, side < 0 ? "TailWall" : "CabWall", {t, h, 2 * L::kHalfWidth}, {x, h * 0.5f, 0});
        // The roof stays on past the seats: the ends read as a train's, and hide nothing that matters.
        const float from = side * L::kRoofedFromX, to = side * L::kHalfLength;
        // On the tail side `to` is less than `from`, so the length needs the absolute value.
        AddPart(c, "EndRoof", MeshKind::RoundedBox,
                {std::fabs(to - from) + 0.1f, 0.3f, 2 * L::kHalfWidth + 0.1f},
                {(from + to) * 0.5f, h + 0.1f, 0}, Matte(Palette::TrainStripe()), {}, 0.14f);
        AddPart(c, "RoofVent", MeshKind::RoundedBox, {0.7f, 0.18f, 2.2f}, {(from + to) * 0.5f, h + 0.32f, 0},
                Matte(Shade(Palette::TrainStripe(), 0.35f)), {}, 0.08f);
    }
}

/// The platform side: sill segments between the door openings, a door post on each side of every
/// opening, and two sliding leaves per door (moved by the clips: "Door<n>/Left" and ".../Right").
void NearSide(Object& c) {
    const float t = L::kWallThickness, sill = L::kSillHeight, half = L::kDoorWidth * 0.5f;
    // Holds the ends of the sills in rising x, so kDoorX must be in ascending order. Taken in
    // pairs, the entries are sills and the gaps between pairs are doors: the first door, centred
    // on -7.25, opens from -8.05 to -6.45, so the first sill runs from -9.8 to -8.05. Three doors
    // give eight edges and four sills.
    std::vector<float> edges{-L::kHalfLength};
    for (float x : L::kDoorX) edges.insert(edges.end(), {x - half, x + half});
    edges.push_back(L::kHalfLength);
    for (size_t i = 0; i + 1 < edges.size(); i += 2) {
        float a = edges[i], b = edges[i + 1], mid = (a + b) * 0.5f, len = b - a;
        CappedWall(c, "Sill", {len, sill, t}, {mid, sill * 0.5f, L::kNearWallZ});
        AddPart(c, "SillStripe", MeshKind::Box, {len, 0.22f, 0.04f},
                {mid, 0.5f, L::kNearWallZ - t * 0.5f - 0.02f}, Matte(Palette::TrainStripe()));
    }
    for (size_t d = 0; d < L::kDoorX.size(); ++d) {
        float x = L::kDoorX[d];
        for (float side : {-1.0f, 1.0f})
            Wall(c, "DoorPost", {0.18f, sill + 0.3f, t + 0.16f},
                 {x + side * (half + 0.03f), (sill + 0.3f) * 0.5f, L::kNearWallZ}, Palette::TrainDoor(),
                 0.06f);
        // The door's origin is the middle of its opening, at half the leaf's height so the leaves
        // stand on the floor. In z it lies 0.07 inside the sill's inner face; with leaves 0.1
        // thick that leaves 0.02 for them to slide past the sill.
        Object& door = Child(c, "Door" + std::to_string(d + 1),
                             {x, (sill - 0.1f) * 0.5f, L::kNearWallZ + t * 0.5f + 0.07f});
        // Built in the closed pose: 0.4 must equal kLeafHalf in the clips, or the leaves would
        // jump when a clip first moves them.
        for (float side : {-1.0f, 1.0f})
            AddPart(door, side < 0 ? "Left" : "Right", MeshKind::RoundedBox, {0.78f, sill - 0.1f, 0.1f},
                    {side * 0.4f, 0, 0}, Matte(Shade(Palette::TrainDoor(), 0.3f)), {}, 0.04f);
    }
}

void Cab(Object& c) {
    // The nose spans x 9.6 to 11.4 and so overlaps the body's end at 9.8, which hides the joint.
    // The windscreen stands 0.02 proud of its front.
    const float x = L::kHalfLength + 0.7f;
    AddPart(c, "Nose", MeshKind::RoundedBox, {1.8f, L::kWallHeight + 0.3f, 2 * L::kHalfWidth}, {x, 1.15f, 0},
            Matte(Palette::TrainBody()), {}, 0.8f);
    AddPart(c, "NoseStripe", MeshKind::RoundedBox, {1.86f, 0.3f, 2 * L::kHalfWidth + 0.06f}, {x, 0.55f, 0},
            Matte(Palette::TrainStripe()), {}, 0.12f);
    AddPart(c, "NoseRoof", MeshKind::RoundedBox, {1.2f, 0.3f, 2 * L::kHalfWidth - 0.6f},
            {x - 0.2f, L::kWallHeight + 0.28f, 0}, Matte(Palette::TrainStripe()), {}, 0.14f);
    AddPart(c, "Windscreen", MeshKind::RoundedBox, {0.12f, 0.9f, 4.8f}, {x + 0.86f, 1.8f, 0},
            Glowing(Rgb(70, 110, 140), Rgb(20, 40, 60)), {}, 0.05f);
    for (float z : {-2.3f, 2.3f})
        AddPart(c, "Lamp", MeshKind::Sphere, {0.22f, 0.36f, 0.36f}, {x + 0.88f, 0.95f, z},
                Glowing(Rgb(255, 244, 200), Rgb(255, 220, 140)));
    AddPart(c, "Tail", MeshKind::RoundedBox, {0.8f, L::kWallHeight + 0.3f, 2 * L::kHalfWidth},
            {-L::kHalfLength - 0.25f, 1.15f, 0}, Matte(Palette::TrainBody()), {}, 0.35f);
}

// The component goes on the root, beside the animator it listens to, while the figures hang under
// the carriage and leave with it. All are made here in advance with a default style, and stay
// hidden until a departure dresses and places them.
void Riders(Object& root, Object& c) {
    Object& holder = Child(c, "Riders", {});
    auto& riders = root.AddComponent<TrainRiders>();
    riders.carriage = &c;
    for (int i = 0; i < L::kRiders; ++i) {
        Object& rider = Child(holder, "Rider" + std::to_string(i + 1), {});
        FigureBuilder::Build(rider, FigureStyle{}, FigureBuilder::Finish::Rider);
        rider.SetActive(false);
        riders.riders.push_back(&rider);
    }
}

}  // namespace

void TrainTemplate::Build(Object& root) {
    root.layer = kLayer;
    // Starts where the "IdleTrain" clip holds it. The root's turn makes its local z world -x, so x
    // -60 becomes local z +60.
    Object& carriage = Child(root, "Carriage", L::CarriageLocal(-L::kAwayX));
    // Turned back by the root's yaw, so the carriage's frame lines up with the world at the platform.
    carriage.transform().SetLocalEulerAngles({0, -L::kRootYaw, 0});
    Underbody(carriage);
    FarSide(carriage);
    NearSide(carriage);
    Cab(carriage);
    root.AddComponent<platform::Animator>(TrainAnimation::Controller());
    root.AddComponent<game::EventAnim>();
    Riders(root, carriage);
    // AddPart takes no layer, so this pass puts the meshes on the train's layer. It has to follow
    // the last body part, and it comes before the overlay, which therefore keeps its own.
    SetLayerRecursively(root, kLayer);
    TrainCheerOverlay::Build(root);
}

}  // namespace content
