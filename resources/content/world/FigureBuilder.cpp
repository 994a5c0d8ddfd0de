#include "content/world/FigureBuilder.h"

#include "content/world/Shapes.h"
#include "platform/scene/Object.h"

namespace content {

using platform::Color;
using platform::MeshKind;
using platform::Object;
using platform::Vec3;

namespace {

// The figures are drawn a little larger than the people's 0.3 radius, so groups read from the high
// gameplay camera; neighbours still stand a clear gap apart on seats 1.6 wide. The arms hang close, so
// a figure stays within 0.42 of its centre: the outermost people of the side slots (8.5 from the
// middle) then stay inside the 18 units that the opening view shows across.
constexpr float kScale = 1.1f;
constexpr float kTorsoHeight = 0.9f * kScale;
constexpr float kHeadSize = 0.46f * kScale;
const Color kEyes = Rgb(40, 30, 34);

platform::Material SurfaceFor(Color c, FigureBuilder::Finish finish) {
    if (finish != FigureBuilder::Finish::Ghost) return Matte(c);
    Color see{c.r, c.g, c.b, 0.6f};
    return Glowing(see, FigureBuilder::GhostEmission(c));
}

}  // namespace

Color FigureBuilder::GhostEmission(Color clothes) {
    return {0.18f + clothes.r * 0.2f, 0.18f + clothes.g * 0.2f, 0.2f + clothes.b * 0.2f, 1};
}

void FigureBuilder::Build(Object& holder, const FigureStyle& style, Finish finish) {
    const float h = style.height, g = style.girth;
    const float torsoH = kTorsoHeight * h;
    const float headY = torsoH + kHeadSize * 0.42f;
    AddPart(holder, kTorso, MeshKind::Capsule, {0.56f * kScale * g, torsoH, 0.5f * kScale * g},
            {0, torsoH * 0.5f + 0.01f, 0}, SurfaceFor(style.clothes, finish));
    AddPart(holder, kHead, MeshKind::Sphere, Vec3{1, 1, 1} * kHeadSize, {0, headY, 0},
            SurfaceFor(finish == Finish::Ghost ? style.clothes : style.skin, finish));
    if (finish == Finish::Ghost) return;
    Color top = style.hat ? style.accent : style.hair;
    AddPart(holder, kHair, MeshKind::Sphere, Vec3{0.49f, 0.3f, 0.49f} * kScale,
            {0, headY + 0.1f * kScale, 0.04f}, Matte(top));
    if (finish == Finish::Solid) AddSolidExtras(holder, style, headY);
}

void FigureBuilder::AddSolidExtras(Object& holder, const FigureStyle& style, float headY) {
    const float h = style.height * kScale, g = style.girth * kScale;
    const float k = kScale;
    const Color sleeve = Shade(style.clothes, -0.12f);
    for (float side : {-1.0f, 1.0f}) {
        AddPart(holder, side < 0 ? "ArmL" : "ArmR", MeshKind::Capsule, {0.16f * k, 0.5f * h, 0.16f * k},
                {side * (0.25f * g + 0.04f), 0.5f * h, 0}, Matte(sleeve), {0, 0, side * 3.0f});
        AddPart(holder, side < 0 ? "EyeL" : "EyeR", MeshKind::Sphere, Vec3{0.07f, 0.08f, 0.05f} * k,
                {side * 0.095f * k, headY + 0.02f * k, -0.215f * k}, Matte(kEyes));
    }
    AddPart(holder, "Smile", MeshKind::Box, Vec3{0.1f, 0.022f, 0.02f} * k,
            {0, headY - 0.08f * k, -0.225f * k}, Matte(Rgb(190, 80, 80)));
    if (style.hat) {
        AddPart(holder, "Brim", MeshKind::Cylinder, Vec3{0.62f, 0.04f, 0.62f} * k, {0, headY + 0.14f * k, 0},
                Matte(Shade(style.accent, -0.1f)));
    }
    if (style.backpack) {
        AddPart(holder, "Backpack", MeshKind::RoundedBox, {0.44f * g, 0.46f * h, 0.22f * k},
                {0, 0.58f * h, 0.3f * g}, Matte(style.accent), {}, 0.08f);
    }
    if (style.scarf) {
        AddPart(holder, "Scarf", MeshKind::Cylinder, {0.5f * g, 0.1f * k, 0.46f * g}, {0, 0.86f * h, 0},
                Matte(style.accent));
    }
}

}  // namespace content
