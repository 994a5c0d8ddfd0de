/*
 * Makes the objects and materials the builders are put together from. AddPart goes through
 * AddChild and gives the mesh size to the renderer, not to the transform, so a collider or child
 * added to a part is not stretched. A child takes its layer once, when it is made; a later change
 * on the parent needs SetLayerRecursively.
 */
#include "content/world/Shapes.h"

#include <algorithm>

#include "platform/render/MeshRenderer.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"

namespace content {

using platform::Color;
using platform::Object;
using platform::Vec3;

Object& AddPart(Object& parent, std::string name, platform::MeshKind kind, Vec3 size, Vec3 position,
                platform::Material material, Vec3 euler, float corner) {
    Object& part = AddChild(parent, std::move(name), position, parent.layer);
    part.transform().SetLocalEulerAngles(euler);
    auto& renderer = part.AddComponent<platform::MeshRenderer>(kind, std::move(material));
    renderer.size = size;
    // A part 0.1 thick with the default corner of 0.08 gets 0.05, so opposite roundings never
    // overlap.
    renderer.cornerRadius = std::min({corner, size.x * 0.5f, size.y * 0.5f, size.z * 0.5f});
    return part;
}

platform::Material Matte(Color color) { return platform::Material::Standard(color); }

platform::Material Glowing(Color color, Color emission) {
    return platform::Material::Standard(color, emission);
}

Color Shade(Color c, float amount) {
    // A channel of 0.5 becomes 0.75 at amount 0.5 and 0.25 at -0.5; amounts from -1 to 1 keep it
    // within 0..1.
    auto mix = [amount](float v) { return amount >= 0 ? v + (1 - v) * amount : v * (1 + amount); };
    return {mix(c.r), mix(c.g), mix(c.b), c.a};
}

platform::Object& AddChild(platform::Object& parent, std::string name, platform::Vec3 local, int layer) {
    platform::Object& o = parent.scene().CreateObject(std::move(name), &parent.transform());
    o.layer = layer;
    o.transform().SetLocalPosition(local);
    return o;
}

void SetLayerRecursively(Object& object, int layer) {
    object.layer = layer;
    for (platform::Transform* child : object.transform().children())
        SetLayerRecursively(child->gameObject(), layer);
}

}  // namespace content
