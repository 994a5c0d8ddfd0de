/*
 * Builds the widgets that screens are made of by layering small steps: Element makes a child
 * object with a rectangle, Paint puts an image on it, and the panels, icons, stars and buttons
 * combine the two. Parents have to exist first, because a new object is created in the parent's
 * scene under the parent's transform. Buttons go through a fixed sequence of element, image,
 * button and squeeze animation, since the button needs the finished image as its target graphic.
 * CaptionButton, Dialog and Title are assembled from these same pieces.
 */
#include "UiKit.h"

#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "screens/DimmedLook.h"
#include "screens/SqueezeAnimation.h"

namespace content::ui {

using platform::Object;
using platform::RectTransform;
using platform::Sprite;
using platform::UiShape;

Object& Element(Object& parent, std::string name, Vec2 anchor, Vec2 pos, Vec2 size) {
    Object& o = parent.scene().CreateObject(std::move(name), &parent.transform());
    auto& rt = o.AddComponent<RectTransform>();
    // Both anchors meet at one point, so sizeDelta is the element's own size and does not follow
    // the parent's.
    rt.anchorMin = rt.anchorMax = anchor;
    rt.anchoredPosition = pos;
    rt.sizeDelta = size;
    return o;
}

Object& Fill(Object& parent, std::string name, float inset) {
    Object& o = parent.scene().CreateObject(std::move(name), &parent.transform());
    o.AddComponent<RectTransform>().Stretch({inset, inset}, {inset, inset});
    return o;
}

void MakeScreenRoot(Object& root) { RectTransform::Of(root).Stretch(); }

// Adds a new image on each call, so paint an object once. The returned reference lets the button
// builders name the image as their press target.
platform::UiImage& Paint(Object& o, Sprite sprite, bool shadow, bool raycast) {
    auto& image = o.AddComponent<platform::UiImage>();
    image.sprite = sprite;
    image.shadow = shadow;
    image.raycastTarget = raycast;
    return image;
}

Object& Panel(Object& parent, std::string name, Vec2 anchor, Vec2 pos, Vec2 size, Color color, float radius,
              bool shadow, bool raycast) {
    Object& o = Element(parent, std::move(name), anchor, pos, size);
    // Radius 0 takes the plain rectangle; Title's stripe relies on this.
    Paint(o, radius > 0 ? Sprite::Rounded(radius, color) : Sprite::Shape(UiShape::Rect, color), shadow,
          raycast);
    return o;
}

Object& Icon(Object& parent, std::string name, platform::UiIcon icon, Vec2 anchor, Vec2 pos, Vec2 size,
             Color color) {
    Object& o = Element(parent, std::move(name), anchor, pos, size);
    Paint(o, Sprite::Icon(icon, color));
    return o;
}

Object& Star(Object& parent, std::string name, Vec2 anchor, Vec2 pos, float size, Color color) {
    Object& o = Element(parent, std::move(name), anchor, pos, {size, size});
    Paint(o, Sprite::Shape(UiShape::Star, color));
    return o;
}

platform::Text& Label(Object& parent, std::string name, std::string text, Vec2 anchor, Vec2 pos, Vec2 size,
                      float fontSize, Color color, bool bold) {
    Object& o = Element(parent, std::move(name), anchor, pos, size);
    auto& label = o.AddComponent<platform::Text>();
    label.text = std::move(text);
    label.fontSize = fontSize;
    label.color = color;
    if (bold) {
        // The outline grows with the text: font size 84 gives 5.04 units, 170 gives 10.2.
        label.outlineWidth = fontSize * 0.06f;
        label.outlineColor = palette::kBrown;
        label.shadow = true;
    }
    return label;
}

platform::Button& RoundedButton(Object& parent, std::string name, Vec2 anchor, Vec2 pos, Vec2 size,
                                Color color, float radius) {
    Object& o = Element(parent, std::move(name), anchor, pos, size);
    // The second true makes the image a raycast target, which is what lets the button receive
    // presses.
    auto& image = Paint(o, Sprite::Rounded(radius, color), true, true);
    auto& button = o.AddComponent<platform::Button>();
    button.targetGraphic = &image;
    o.AddComponent<game::SqueezeAnimation>();
    return button;
}

platform::Button& IconButton(Object& parent, std::string name, platform::UiIcon icon, Vec2 anchor, Vec2 pos,
                             float size, Color color, Color iconColor) {
    Object& o = Element(parent, std::move(name), anchor, pos, {size, size});
    auto& image = Paint(o, Sprite::Shape(UiShape::Circle, color), true, true);
    auto& button = o.AddComponent<platform::Button>();
    button.targetGraphic = &image;
    o.AddComponent<game::SqueezeAnimation>();
    // The icon is painted without raycast, so the circle behind it stays the press target. A
    // button of size 100 gets an icon of 55.
    Icon(o, "Icon", icon, {0.5f, 0.5f}, {}, {size * 0.55f, size * 0.55f}, iconColor);
    return button;
}

// Adds a component on each call, so call it once per button.
void Dimmable(platform::Button& button) {
    button.gameObject().AddComponent<game::DimmedLook>().control = &button;
}

platform::Button& CaptionButton(Object& parent, std::string name, std::string caption, platform::UiIcon icon,
                                Vec2 anchor, Vec2 pos, Vec2 size, Color color, float fontSize) {
    platform::Button& button =
        RoundedButton(parent, std::move(name), anchor, pos, size, color, size.y * 0.45f);
    Object& o = button.gameObject();
    // The icon sits in the round left end; the caption is centred in what is left of the button.
    const bool withIcon = icon != platform::UiIcon::None;
    const float iconSize = size.y * 0.5f;
    // For a 600 by 160 button with an icon, left is -148 and right is 252, so the caption is 400
    // wide and centred at 52. The icon spans -252 to -172, leaving a gap of 24. Without an icon,
    // left is -252 and the 504 wide caption is centred at 0.
    const float left = withIcon ? -size.x / 2 + size.y * 0.95f : -size.x / 2 + size.y * 0.3f;
    const float right = size.x / 2 - size.y * 0.3f;
    if (withIcon)
        Icon(o, "Icon", icon, {0.5f, 0.5f}, {-size.x / 2 + size.y * 0.55f, 0}, {iconSize, iconSize},
             palette::kWhite);
    Label(o, "Caption", std::move(caption), {0.5f, 0.5f}, {(left + right) / 2, 0}, {right - left, size.y},
          fontSize, palette::kWhite, true);
    return button;
}

Object& Dialog(Object& root, Vec2 size, Vec2 pos) {
    // The backdrop is a sibling of the card, not its parent, and only the card is returned. Hiding
    // the card alone would leave the backdrop catching presses, so close a dialog through `root`.
    Object& dim = Fill(root, "Dim");
    Paint(dim, Sprite::Shape(UiShape::Rect, palette::kDim), false, true);
    return Panel(root, "Card", {0.5f, 0.5f}, pos, size, palette::kCream, 64, true, true);
}

// `scale` multiplies the sizes, inner offsets, corner radii and font size alike, so the
// proportions hold; `pos` is used as given.
Object& Title(Object& parent, Vec2 anchor, Vec2 pos, float scale) {
    using namespace palette;
    Object& title = Element(parent, "Title", anchor, pos, Vec2{900, 420} * scale);
    Label(title, "Name", "Boarding", {0.5f, 1}, Vec2{0, -95} * scale, Vec2{900, 190} * scale, 170 * scale,
          kWhite, true);
    // A little teal carriage under the name: body, roof, stripe, windows and wheels.
    Object& train = Element(title, "Train", {0.5f, 0}, Vec2{0, 120} * scale, Vec2{560, 170} * scale);
    // At scale 1, measured from the train's middle, the roof spans 51 to 91 and the body -66 to
    // 54, so they overlap by 3 and no gap shows.
    Panel(train, "Roof", {0.5f, 1}, Vec2{0, -14} * scale, Vec2{500, 40} * scale, kTealDark, 18 * scale,
          false);
    Panel(train, "Body", {0.5f, 0.5f}, Vec2{0, -6} * scale, Vec2{560, 120} * scale, kTeal, 34 * scale);
    Panel(train, "Stripe", {0.5f, 0.5f}, Vec2{0, -40} * scale, Vec2{560, 16} * scale, kTerracotta, 0, false);
    // Window centres fall at -195, -65, 65 and 195, leaving 40 between windows and 40 to each end
    // of the body.
    for (int w = 0; w < 4; ++w)
        Panel(train, "Window", {0.5f, 0.5f}, Vec2{-195.0f + 130.0f * w, 10} * scale, Vec2{90, 50} * scale,
              kCream, 12 * scale, false);
    // Two pairs of wheels, 28 apart within a pair. Their tops reach 13 units above the body's
    // lower edge, which keeps them attached to it.
    for (float x : {-190.0f, -110.0f, 110.0f, 190.0f}) {
        Object& wheel = Element(train, "Wheel", {0.5f, 0}, Vec2{x, 6} * scale, Vec2{52, 52} * scale);
        Paint(wheel, Sprite::Shape(UiShape::Circle, kBrown));
    }
    return title;
}

}  // namespace content::ui
