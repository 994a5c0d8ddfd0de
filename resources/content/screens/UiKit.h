#pragma once
// Small builders for the screen templates: rectangles placed by anchors, images, labels and buttons in
// the game's palette. Every function makes one object under `parent` and returns it (or the component
// asked for), so a template reads as the tree it builds.

#include <string>

#include "platform/math/Vec2.h"
#include "platform/render/Camera.h"  // Color
#include "platform/ui/Sprite.h"
#include "platform/ui/UiDrawList.h"

namespace platform {
class Button;
class Object;
class Text;
class UiImage;
}  // namespace platform

namespace content::ui {

using platform::Color;
using platform::Vec2;

// The palette: a sunny platform, warm woods and a teal train.
namespace palette {
inline const Color kCream = Color::Bytes(255, 246, 229);
inline const Color kSand = Color::Bytes(248, 222, 178);
inline const Color kApricot = Color::Bytes(247, 178, 103);
inline const Color kTerracotta = Color::Bytes(226, 106, 75);
inline const Color kTerracottaDark = Color::Bytes(178, 74, 52);
inline const Color kTeal = Color::Bytes(38, 150, 140);
inline const Color kTealDark = Color::Bytes(27, 98, 102);
inline const Color kBrown = Color::Bytes(92, 60, 42);
inline const Color kStar = Color::Bytes(255, 198, 52);
inline const Color kStarEmpty = Color::Bytes(228, 206, 174);
inline const Color kWhite = Color::Bytes(255, 255, 255);
inline const Color kDim = Color::Bytes(40, 26, 18, 150);
inline const Color kClear = Color::Bytes(255, 255, 255, 0);
}  // namespace palette

/// Canvas units kept clear at the top (status bar, camera cut-out) and bottom (gesture bar) of a phone.
inline constexpr float kSafeTop = 48, kSafeBottom = 32;

/// An element anchored at one point of its parent (fractions), its pivot `pos` units from there.
platform::Object& Element(platform::Object& parent, std::string name, Vec2 anchor, Vec2 pos, Vec2 size);
/// An element stretched over its parent, inset by `inset` units on every side.
platform::Object& Fill(platform::Object& parent, std::string name, float inset = 0);
/// Screen roots stretch over the canvas.
void MakeScreenRoot(platform::Object& root);

/// A filled shape on `o`; raycast targets catch presses (and keep them from the world).
platform::UiImage& Paint(platform::Object& o, platform::Sprite sprite, bool shadow = false,
                         bool raycast = false);
/// A rounded panel (square corners for radius 0); `raycast` makes it catch presses.
platform::Object& Panel(platform::Object& parent, std::string name, Vec2 anchor, Vec2 pos, Vec2 size,
                        Color color, float radius, bool shadow = true, bool raycast = false);
platform::Object& Icon(platform::Object& parent, std::string name, platform::UiIcon icon, Vec2 anchor,
                       Vec2 pos, Vec2 size, Color color);
platform::Object& Star(platform::Object& parent, std::string name, Vec2 anchor, Vec2 pos, float size,
                       Color color);

/// A label; outlined in brown and shadowed when `bold`.
platform::Text& Label(platform::Object& parent, std::string name, std::string text, Vec2 anchor, Vec2 pos,
                      Vec2 size, float fontSize, Color color, bool bold = false);

/// A rounded button with a soft shadow; its image is the target of the press tint.
platform::Button& RoundedButton(platform::Object& parent, std::string name, Vec2 anchor, Vec2 pos, Vec2 size,
                                Color color, float radius);
/// A round button with an icon in the middle.
platform::Button& IconButton(platform::Object& parent, std::string name, platform::UiIcon icon, Vec2 anchor,
                             Vec2 pos, float size, Color color, Color iconColor = palette::kWhite);
/// Lets `button`'s owner show it dimmed while it cannot act (it still takes the tap, to say why).
void Dimmable(platform::Button& button);
/// A rounded button with a caption (and an icon before it when `icon` is not None).
platform::Button& CaptionButton(platform::Object& parent, std::string name, std::string caption,
                                platform::UiIcon icon, Vec2 anchor, Vec2 pos, Vec2 size, Color color,
                                float fontSize = 84);

/// A dimmed backdrop that takes every press, and a card in the middle of it; returns the card.
platform::Object& Dialog(platform::Object& root, Vec2 size, Vec2 pos = {});

/// The title "Boarding" with a small train under it.
platform::Object& Title(platform::Object& parent, Vec2 anchor, Vec2 pos, float scale = 1);

}  // namespace content::ui
