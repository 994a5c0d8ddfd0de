/*
 * Keeps two well-known colours in fixed slots and the rest in a list. Access by name goes through
 * Find, which returns the stored colour or null; setting a colour never adds a property.
 */
#include "platform/render/Material.h"

namespace platform {

Material::Material(std::vector<std::pair<std::string, Color>> properties) {
    for (auto& [name, value] : properties) {
        // Find already sees what earlier pairs stored, which is how the first of two equal names
        // wins.
        if (Find(name)) continue;
        if (name == kColor) {
            color_ = value;
            hasColor_ = true;
        } else if (name == kEmission) {
            emission_ = value;
            hasEmission_ = true;
        } else {
            others_.emplace_back(std::move(name), value);
        }
    }
}

Material Material::Standard(Color color, Color emission) {
    Material m;
    m.color_ = color;
    m.emission_ = emission;
    // Without these flags Find would report both slots as missing despite their values.
    m.hasColor_ = m.hasEmission_ = true;
    return m;
}

const Color* Material::Find(std::string_view name) const {
    if (name == kColor) return hasColor_ ? &color_ : nullptr;
    if (name == kEmission) return hasEmission_ ? &emission_ : nullptr;
    for (auto& [key, value] : others_)
        if (key == name) return &value;
    return nullptr;
}

void Material::SetColor(std::string_view name, Color value) {
    // Find returns a pointer to const; the cast restores the write access this non-const method
    // has.
    if (auto* slot = const_cast<Color*>(Find(name))) *slot = value;
}

Color Material::GetColor(std::string_view name) const {
    const Color* c = Find(name);
    return c ? *c : Color{0, 0, 0, 0};
}

Color Material::color() const {
    const Color* c = Find(kColor);
    // Differs from GetColor, which answers transparent black for a missing name.
    return c ? *c : Color{1, 1, 1, 1};
}

Color Material::emission() const {
    const Color* c = Find(kEmission);
    return c ? *c : Color{0, 0, 0, 1};
}

}  // namespace platform
