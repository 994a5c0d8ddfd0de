#include "platform/render/Material.h"

namespace platform {

Material Material::Standard(Color color, Color emission) {
    return Material({{std::string(kColor), color}, {std::string(kEmission), emission}});
}

const Color* Material::Find(std::string_view name) const {
    for (auto& [key, value] : properties_)
        if (key == name) return &value;
    return nullptr;
}

void Material::SetColor(std::string_view name, Color value) {
    if (auto* slot = const_cast<Color*>(Find(name))) *slot = value;
}

Color Material::GetColor(std::string_view name) const {
    const Color* c = Find(name);
    return c ? *c : Color{0, 0, 0, 0};
}

Color Material::color() const {
    const Color* c = Find(kColor);
    return c ? *c : Color{1, 1, 1, 1};
}

Color Material::emission() const {
    const Color* c = Find(kEmission);
    return c ? *c : Color{0, 0, 0, 1};
}

}  // namespace platform
