/*
 * Lays out the station under one root, in world coordinates as long as that root stays at the
 * origin. What is seen and what is walked on are separate: Floor makes bare walkable boxes, and
 * only the platform's also gets a mesh, while the train floor and door thresholds stay invisible.
 * Heights hang together around y 0, the top of the floors, with the track bed 1.3 below. The
 * safety line is built last and handed back to the caller.
 */
#include "content/world/StationScenery.h"

#include <cmath>

#include "content/world/Palette.h"
#include "content/world/Shapes.h"
#include "content/world/TrainLayout.h"
#include "platform/nav/NavWalkable.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"

namespace content {

using platform::MeshKind;
using platform::Object;
using platform::Vec3;

namespace {

constexpr float kPlatformHalfWidth = 13.0f;
constexpr float kPlatformBackZ = -31.0f;
constexpr float kPlatformDepth = 1.3f;
constexpr float kTile = 2.0f;

/// A floor box whose top is at y 0 (or `top`): walked on, pressed on (layer 0).
Object& Floor(Object& station, const char* name, Vec3 center, Vec3 size, bool pressable) {
    Object& o = station.scene().CreateObject(name, &station.transform());
    o.transform().SetLocalPosition(center);
    // The walkable area and the collider share one size, so where people can walk and where a
    // press lands agree on pressable floors.
    o.AddComponent<platform::NavWalkable>().size = size;
    if (pressable) o.AddComponent<platform::BoxCollider>().SetSize(size);
    return o;
}

}  // namespace

Object& StationScenery::Build(platform::Scene& scene) {
    Object& station = scene.CreateObject("Station");
    Platform(station);
    WalkableTrainFloor(station);
    Tracks(station);
    Embankment(station);
    Lamps(station);
    return SafetyLine(station);
}

void StationScenery::Platform(Object& station) {
    const float depth = kPlatformEdgeZ - kPlatformBackZ;
    // The slab runs from z -31 to 7, so it is 38 deep and centred at -12; sinking it by half its
    // thickness brings the top to y 0.
    Object& floor =
        Floor(station, "Platform", {0, -kPlatformDepth * 0.5f, (kPlatformEdgeZ + kPlatformBackZ) * 0.5f},
              {2 * kPlatformHalfWidth, kPlatformDepth, depth}, true);
    floor.AddComponent<platform::MeshRenderer>(MeshKind::Box, Matte(Palette::PlatformStone())).size = {
        2 * kPlatformHalfWidth, kPlatformDepth, depth};
    // Paving: a quiet chequer of large slabs, so the platform has a surface without stealing the eye.
    Object& paving = station.scene().CreateObject("Paving", &station.transform());
    // Rows start at z -31 and the last starts at 3, ending at 5, because the next would pass 6.1;
    // this leaves the strip with the safety line and the edge unpaved. The 0.01 on x is slack for
    // rounding, so the last column is not lost.
    for (float z = kPlatformBackZ; z + kTile <= kPlatformEdgeZ - 0.9f; z += kTile)
        for (float x = -kPlatformHalfWidth; x + kTile <= kPlatformHalfWidth + 0.01f; x += kTile) {
            // Rounding before the parity test keeps a tiny float error from flipping a slab. The
            // first corner gives (-13 - 31) / 2 = -22, even, so it is laid; its neighbour gives
            // -21 and is skipped.
            int parity = static_cast<int>(std::lround((x + z) / kTile)) & 1;
            if (parity) continue;
            // Lifted 0.004 above the floor, since two surfaces at the same height would flicker.
            AddPart(paving, "Slab", MeshKind::Plane, {kTile, 1, kTile},
                    {x + kTile * 0.5f, 0.004f, z + kTile * 0.5f}, Matte(Palette::PlatformStoneAlt()));
        }
    AddPart(station, "Edge", MeshKind::Box, {2 * kPlatformHalfWidth, 0.06f, 0.42f},
            {0, 0.02f, kPlatformEdgeZ - 0.21f}, Matte(Rgb(250, 248, 242)));
}

void StationScenery::WalkableTrainFloor(Object& station) {
    // Invisible: the carriage draws its own floor. The gap between platform and carriage is no floor,
    // so people can only cross it at the three door thresholds.
    const float nearZ = kTrainFloorNearZ, farZ = kTrainFloorFarZ, half = TrainLayout::kHalfLength - 0.3f;
    // The top is at y 0, level with the platform, and the floor spans z 8 to 14. It ends 0.3 short
    // of the carriage body at either end.
    Floor(station, "TrainFloor", {0, -0.1f, (nearZ + farZ) * 0.5f}, {2 * half, 0.2f, farZ - nearZ}, true);
    for (float x : TrainLayout::kDoorX) {
        // Each threshold runs from z 6.8 to 8.2, overlapping the platform and the train floor by
        // 0.2, so that the navigation areas join across the gap between 7 and 8.
        float a = kPlatformEdgeZ - 0.2f, b = nearZ + 0.2f;
        Floor(station, "DoorThreshold", {x, -0.1f, (a + b) * 0.5f}, {TrainLayout::kDoorWidth, 0.2f, b - a},
              false);
    }
}

void StationScenery::Tracks(Object& station) {
    const float y = kTrackY;
    AddPart(station, "Ballast", MeshKind::Box, {90, 0.4f, 20}, {0, y - 0.2f, kPlatformEdgeZ + 10},
            Matte(Rgb(168, 156, 142)));
    for (float centre : {TrainLayout::kCarriageWorldZ, 18.2f}) {
        // Sleepers are centred 0.05 above the ballast and end at -1.2, exactly where the
        // undersides of the rails lie; change one height and the rails float or sink.
        for (float x = -40; x <= 40; x += 1.25f)
            AddPart(station, "Sleeper", MeshKind::Box, {0.34f, 0.1f, 2.5f}, {x, y + 0.05f, centre},
                    Matte(Rgb(128, 96, 74)));
        for (float side : {-0.75f, 0.75f})
            AddPart(station, "Rail", MeshKind::Box, {90, 0.14f, 0.12f}, {0, y + 0.17f, centre + side},
                    Matte(Rgb(184, 186, 196)));
    }
}

void StationScenery::Embankment(Object& station) {
    AddPart(station, "Bank", MeshKind::Box, {90, 2.0f, 14}, {0, -0.6f, 27.5f}, Matte(Palette::Grass()));
    for (float x = -24; x <= 24; x += 1.6f) {
        // Varies the bush heights in a repeatable way, without random numbers: x -24 gives 72 % 3
        // = 0 and height 1.4, x -22.4 gives 67 % 3 = 1 and 1.52, x -20.8 gives 62 % 3 = 2 and
        // 1.64.
        float wobble = 0.12f * static_cast<float>(static_cast<int>(std::fabs(x) * 3) % 3);
        AddPart(station, "Hedge", MeshKind::Sphere, {1.9f, 1.4f + wobble, 1.5f}, {x, 0.75f, 21.6f},
                Matte(Palette::Leaf(static_cast<int>(x))));
    }
    for (float x : {-15.0f, -8.5f, -2.0f, 4.5f, 11.0f, 17.5f}) {
        // The trunk's foot is at y 0.4, the top of the bank, and its upper end at 2.8 reaches into
        // the crown, which starts at 2.2.
        AddPart(station, "Trunk", MeshKind::Cylinder, {0.4f, 2.4f, 0.4f}, {x, 1.6f, 24.5f},
                Matte(Rgb(150, 102, 70)));
        AddPart(station, "Crown", MeshKind::Sphere, {3.2f, 2.8f, 3.2f}, {x, 3.6f, 24.5f},
                Matte(Palette::Leaf(static_cast<int>(x) + 1)));
    }
    for (float side : {-1.0f, 1.0f})
        AddPart(station, "Lawn", MeshKind::Box, {20, 0.2f, 40},
                {side * (kPlatformHalfWidth + 10), -0.15f, -12}, Matte(Palette::Grass()));
}

void StationScenery::Lamps(Object& station) {
    for (float side : {-1.0f, 1.0f})
        for (float z = -26; z <= 4; z += 10) {
            // The lamps stand at z -26, -16, -6 and 4, 0.6 in from each side edge. This is the
            // foot of the post, so the post is raised by half its height.
            Vec3 at{side * (kPlatformHalfWidth - 0.6f), 0, z};
            AddPart(station, "LampPost", MeshKind::Cylinder, {0.18f, 3.4f, 0.18f}, at + Vec3{0, 1.7f, 0},
                    Matte(Rgb(44, 110, 116)));
            AddPart(station, "Lamp", MeshKind::Sphere, {0.5f, 0.5f, 0.5f}, at + Vec3{0, 3.5f, 0},
                    Glowing(Rgb(255, 240, 200), Rgb(120, 100, 60)));
        }
}

Object& StationScenery::SafetyLine(Object& station) {
    return AddPart(station, "SafetyLine", MeshKind::Box, {2 * kPlatformHalfWidth, 0.02f, 0.3f},
                   {0, 0.012f, kSafetyLineZ}, Matte(Palette::SafetyYellow()));
}

}  // namespace content
