#include "content/input/JoystickTemplate.h"

#include "content/screens/UiKit.h"
#include "input/KeyboardSteer.h"
#include "input/VirtualJoystick.h"
#include "platform/scene/Object.h"
#include "platform/ui/UiImage.h"

namespace content {

using namespace ui;
using namespace ui::palette;
using platform::Object;
using platform::Sprite;
using platform::UiShape;

namespace {

// Canvas units of the 1080 x 1920 reference screen, from the HUD's bottom right corner: left of undo,
// below the front-right waiting slot and right of the back one, on every portrait phone.
constexpr Vec2 kPadPosition{-300, 110};
constexpr float kPadSize = 200;
constexpr float kBaseSize = 180;
constexpr float kStickSize = 92;

const Color kRing = Color::Bytes(255, 246, 229, 170);

platform::UiImage& Circle(Object& o, Color fill, Color outline, float outlineWidth, bool shadow) {
    platform::UiImage& image = Paint(o, Sprite::Shape(UiShape::Circle, fill), shadow, false);
    image.outlineColor = outline;
    image.outlineWidth = outlineWidth;
    return image;
}

}  // namespace

void BuildJoystick(Object& hud) {
    Object& pad = Element(hud, "Joystick", {1, 0}, kPadPosition, {kPadSize, kPadSize});
    Paint(pad, Sprite::Shape(UiShape::Circle, kClear), false, true);

    Object& base = Element(pad, "Base", {0.5f, 0.5f}, {}, {kBaseSize, kBaseSize});
    platform::UiImage& ring = Circle(base, kRing, kTealDark, 8, false);
    Object& stick = Element(pad, "Stick", {0.5f, 0.5f}, {}, {kStickSize, kStickSize});
    platform::UiImage& knob = Circle(stick, kTeal, kTealDark, 6, true);

    auto& joystick = pad.AddComponent<game::VirtualJoystick>();
    joystick.JoystickBase = &ring;
    joystick.Stick = &knob;
    pad.AddComponent<game::KeyboardSteer>();
}

}  // namespace content
