/*
 * Fills a scene with fixed shapes and a hand-made interface picture. World objects go through
 * Solid, which returns the new object so that callers can turn it, round it or give it a shadow.
 * The interface part creates no objects: it appends finished draw commands, in pixels, to the
 * scene's shared draw list. Those pixels come from the screen size at the time of the call, so the
 * input must hold its size beforehand, and a later resize does not move them.
 */
#include "TestScene.h"

#include <cmath>
#include <string>

#include "platform/render/BlobShadow.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiDrawList.h"

namespace content {
namespace {

using platform::Color;
using platform::MeshKind;
using platform::Quat;
using platform::UiDrawCommand;
using platform::UiIcon;
using platform::UiShape;
using platform::Vec2;
using platform::Vec3;

// The camera's rotation and its distance back both come from this angle, so changing it keeps the
// origin centred.
constexpr float kPitch = 70;  // degrees down, as the gameplay camera looks
constexpr float kCameraHeight = 10;

// The size goes to the renderer's own field and the transform's scale stays untouched. The default
// glow is black, which adds no light; the lamp is the one caller that passes another.
platform::Object& Solid(platform::Scene& scene, const char* name, MeshKind kind, Vec3 position, Vec3 size,
                        Color color, Color glow = {0, 0, 0, 1}) {
    auto& o = scene.CreateObject(name);
    o.transform().SetPosition(position);
    auto& r = o.AddComponent<platform::MeshRenderer>(kind, platform::Material::Standard(color, glow));
    r.size = size;
    return o;
}

// Callers pass a radius larger than half the body's width, 0.6 for the figure that is 0.8 wide, so
// the blob shows around it even when seen from above.
void Shadow(platform::Object& o, float radius) {
    auto& s = o.AddComponent<platform::BlobShadow>();
    s.radius = radius;
}

void AddCameraAndLight(platform::Scene& scene) {
    auto& cam = scene.CreateObject("Main Camera");
    cam.tag = "MainCamera";
    // Placed so that the view's centre falls on the world's origin.
    const float back = kCameraHeight / std::tan(kPitch * 3.14159265f / 180);
    // At 70 degrees down from height 10, the view line runs 10 / tan(70°), about 3.64, forward
    // before it meets the ground, so the camera stands at z = -3.64.
    cam.transform().SetPosition({0, kCameraHeight, -back});
    cam.transform().SetRotation(Quat::Euler(kPitch, 0, 0));
    auto& camera = cam.AddComponent<platform::Camera>();
    camera.orthographic = true;
    camera.orthographicSize = 8;
    camera.backgroundColor = kTestBackground;

    auto& sun = scene.CreateObject("Directional Light");
    sun.transform().SetRotation(Quat::Euler(55, -35, 0));
    sun.AddComponent<platform::Light>();
}

void AddObjects(platform::Scene& scene) {
    Solid(scene, "Floor", MeshKind::Plane, {0, 0, -0.5f}, {8, 1, 11}, Color::Bytes(232, 226, 214));
    // Raised 0.005 above the floor: two planes at the same height would compete for the same depth
    // and flicker.
    Solid(scene, "SafetyLine", MeshKind::Plane, {0, 0.005f, -4.2f}, {8, 1, 0.35f},
          Color::Bytes(250, 206, 60));

    // Centre heights are half the height of the shape, 0.5 for 1 and 0.9 for 1.8, so shapes rest
    // on the floor at y = 0. The ball is the exception: at 0.7 with a height of 1.2 it hangs 0.1
    // above its shadow.
    auto& red = Solid(scene, "RedBox", MeshKind::Box, {-2.6f, 0.5f, 2.8f}, {1.2f, 1, 1.2f}, kTestRedBox);
    red.transform().SetRotation(Quat::Euler(0, 25, 0));
    Solid(scene, "GreenBox", MeshKind::Box, {0, 0.5f, 2.8f}, {1, 1, 1}, Color::Bytes(90, 190, 90));
    auto& rounded = Solid(scene, "RoundedBox", MeshKind::RoundedBox, {2.6f, 0.6f, 2.8f}, {1.4f, 1.2f, 1.4f},
                          Color::Bytes(70, 120, 220));
    rounded.GetComponent<platform::MeshRenderer>()->cornerRadius = 0.3f;

    Solid(scene, "Cylinder", MeshKind::Cylinder, {-2.6f, 0.5f, 0.2f}, {1.1f, 1, 1.1f},
          Color::Bytes(245, 200, 60));
    Shadow(Solid(scene, "Figure", MeshKind::Capsule, {0, 0.9f, 0.2f}, {0.8f, 1.8f, 0.8f},
                 Color::Bytes(160, 90, 200)),
           0.6f);
    Shadow(Solid(scene, "Ball", MeshKind::Sphere, {2.6f, 0.7f, 0.2f}, {1.2f, 1.2f, 1.2f},
                 Color::Bytes(250, 140, 50)),
           0.7f);

    Solid(scene, "Lamp", MeshKind::Sphere, {-2.6f, 0.45f, -2.4f}, {0.9f, 0.9f, 0.9f},
          Color::Bytes(40, 60, 70), Color::Bytes(80, 230, 255));
    auto& sign = Solid(scene, "Sign", MeshKind::Quad, {2.6f, 0.9f, -2.4f}, {1.6f, 1.0f, 1},
                       Color::Bytes(120, 200, 120));
    sign.transform().SetRotation(Quat::Euler(30, 0, 0));  // leaning back, towards the view
    const Color people[] = {Color::Bytes(240, 110, 130), Color::Bytes(80, 200, 200),
                            Color::Bytes(250, 190, 80)};
    // The count must match the colours above; the three stand at x = -0.8, 0 and 0.8.
    for (int i = 0; i < 3; ++i) {
        auto& person = Solid(scene, "Person", MeshKind::Capsule, {-0.8f + 0.8f * i, 0.55f, -2.4f},
                             {0.5f, 1.1f, 0.5f}, people[i]);
        Shadow(person, 0.4f);
    }
}

// Corners are in pixels with y growing upwards, min being bottom left. Fields not set here keep
// the command's defaults.
UiDrawCommand Command(UiShape shape, Vec2 min, Vec2 max, Color color) {
    UiDrawCommand c;
    c.shape = shape;
    c.min = min;
    c.max = max;
    c.color = color;
    return c;
}

void AddInterface(platform::Scene& scene) {
    const float w = static_cast<float>(scene.input().screenWidth),
                h = static_cast<float>(scene.input().screenHeight);
    // Places are fractions of the width and height, but sizes follow the height alone, so shapes
    // keep their proportions on any screen. On 720 x 1280, s is 0.667 and the title's 120 becomes
    // 80.
    const float s = h / 1920;  // drawn for the 1080 x 1920 reference
    auto& list = platform::UiDrawList::Of(scene).commands;

    UiDrawCommand title = Command(UiShape::Text, {kTestTitleArea[0] * w, kTestTitleArea[1] * h},
                                  {kTestTitleArea[2] * w, kTestTitleArea[3] * h}, {1, 1, 1, 1});
    title.text = "Boarding";
    title.fontSize = 120 * s;
    title.outlineWidth = 5 * s;
    title.outlineColor = Color::Bytes(40, 70, 120);
    title.shadow = true;
    list.push_back(title);

    UiDrawCommand subtitle = Command(UiShape::Text, {0.1f * w, 0.82f * h}, {0.9f * w, 0.86f * h},
                                     Color::Bytes(255, 255, 255, 230));
    subtitle.text = "Stage 1 · Train 2/3";
    subtitle.fontSize = 44 * s;
    list.push_back(subtitle);

    const Vec2 centre{w * 0.5f, 0.1f * h};
    UiDrawCommand button = Command(UiShape::RoundedRect, centre - Vec2{230 * s, 62 * s},
                                   centre + Vec2{230 * s, 62 * s}, Color::Bytes(255, 160, 40));
    // Half of the button's 124 height, which makes its ends full half circles.
    button.cornerRadius = 62 * s;
    button.outlineWidth = 6 * s;
    button.outlineColor = {1, 1, 1, 1};
    button.shadow = true;
    // The button goes in ahead of its icon and label, as each disc below does ahead of its icon:
    // they overlap, and the later command must end up on top.
    list.push_back(button);
    UiDrawCommand play = Command(UiShape::Icon, centre + Vec2{-180 * s, -34 * s},
                                 centre + Vec2{-112 * s, 34 * s}, {1, 1, 1, 1});
    play.icon = UiIcon::Play;
    list.push_back(play);
    UiDrawCommand label = Command(UiShape::Text, centre + Vec2{-100 * s, -60 * s},
                                  centre + Vec2{200 * s, 60 * s}, {1, 1, 1, 1});
    label.text = "Play";
    label.fontSize = 64 * s;
    list.push_back(label);

    // Every icon, each on a dark disc, in two rows along the bottom.
    const UiIcon icons[] = {UiIcon::Pause,      UiIcon::Play,    UiIcon::Undo,     UiIcon::ArrowLeft,
                            UiIcon::ArrowRight, UiIcon::SoundOn, UiIcon::SoundOff, UiIcon::Lock,
                            UiIcon::Home,       UiIcon::Close,   UiIcon::Check,    UiIcon::Hand};
    for (int i = 0; i < 12; ++i) {
        // Columns lie 0.15 of the width apart around the middle, from 0.125 to 0.875. Icon 7 is in
        // column 1 of the second row: x = 0.5 - 1.5 * 0.15 = 0.275, y = 0.19.
        const Vec2 c{w * (0.5f + (static_cast<float>(i % 6) - 2.5f) * 0.15f), h * (i < 6 ? 0.255f : 0.19f)};
        const Vec2 r{56 * s, 56 * s};
        list.push_back(Command(UiShape::Circle, c - r, c + r, Color::Bytes(30, 50, 90, 210)));
        UiDrawCommand icon = Command(UiShape::Icon, c - r * 0.62f, c + r * 0.62f, {1, 1, 1, 1});
        icon.icon = icons[i];
        list.push_back(icon);
    }
    for (int i = 0; i < 3; ++i) {
        // The middle star is larger and sits 0.01 of the height above its neighbours; the tilts
        // run 12, 0 and -12 degrees, so the three form an arch.
        const Vec2 c{w * (0.36f + 0.14f * i), h * (i == 1 ? 0.775f : 0.765f)};
        const Vec2 r{(i == 1 ? 70 : 56) * s, (i == 1 ? 70 : 56) * s};
        UiDrawCommand star = Command(UiShape::Star, c - r, c + r, Color::Bytes(255, 210, 40));
        star.outlineWidth = 5 * s;
        star.outlineColor = Color::Bytes(200, 110, 20);
        star.rotationDegrees = (i - 1) * -12.0f;
        list.push_back(star);
    }
}

}  // namespace

// Nothing is cleared first: a second call on the same scene would double both the objects and the
// draw commands.
void BuildTestScene(platform::Scene& scene) {
    AddCameraAndLight(scene);
    AddObjects(scene);
    AddInterface(scene);
}

}  // namespace content
