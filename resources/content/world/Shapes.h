#pragma once
// The few helpers every builder of the world uses: a child object carrying one generated mesh, the two
// kinds of material (matte and glowing), and putting a whole copy on one layer.

#include <string>

#include "platform/math/Vec3.h"
#include "platform/render/Material.h"
#include "platform/render/MeshData.h"

namespace platform {
class MeshRenderer;
class Object;
}  // namespace platform

namespace content {

/// An empty child of `parent` on `layer`, at `local` in the parent's space.
platform::Object& AddChild(platform::Object& parent, std::string name, platform::Vec3 local, int layer);

/// A mesh on a new child of `parent`: `size` in local units, placed at `position`, turned by `euler`
/// degrees. RoundedBox parts take `corner` as their rounding (kept within half their smallest side).
platform::Object& AddPart(platform::Object& parent, std::string name, platform::MeshKind kind,
                          platform::Vec3 size, platform::Vec3 position, platform::Material material,
                          platform::Vec3 euler = {}, float corner = 0.08f);

/// A lit surface of one colour.
platform::Material Matte(platform::Color color);
/// A lit surface that also gives off light ("_Emission"), see-through when the colour's alpha is below 1.
platform::Material Glowing(platform::Color color, platform::Color emission);

/// A colour from 8-bit components.
inline platform::Color Rgb(int r, int g, int b, int a = 255) { return platform::Color::Bytes(r, g, b, a); }
/// The same colour, lighter (amount > 0, towards white) or darker (amount < 0, towards black).
platform::Color Shade(platform::Color c, float amount);

/// Puts the object and everything under it on `layer`.
void SetLayerRecursively(platform::Object& object, int layer);

}  // namespace content
