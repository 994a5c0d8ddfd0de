#pragma once
// The look of one renderer: a set of named colour properties that the content chose when it made the
// material. The renderer reads "_Color" (main colour; alpha below 1 draws the object see-through) and
// "_Emission" (light the surface gives off, black for none). Each MeshRenderer owns its own copy, so
// changing one object's colour never changes another's.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/render/Camera.h"  // Color

namespace platform {

class Material {
public:
    static constexpr std::string_view kColor = "_Color";
    static constexpr std::string_view kEmission = "_Emission";

    /// A material with no properties (draws white).
    Material() = default;
    /// A material carrying exactly these properties (the first of two with one name counts).
    explicit Material(std::vector<std::pair<std::string, Color>> properties);
    /// The usual lit material: "_Color" and "_Emission".
    static Material Standard(Color color, Color emission = {0, 0, 0, 1});

    bool HasProperty(std::string_view name) const { return Find(name) != nullptr; }
    /// Writes a property the material has; a name it does not carry is ignored (as a shader without that
    /// input would ignore it), so HasProperty tells the caller beforehand.
    void SetColor(std::string_view name, Color value);
    /// The property's value; (0, 0, 0, 0) for a name the material does not carry.
    Color GetColor(std::string_view name) const;

    /// "_Color", or white when the material has none.
    Color color() const;
    /// "_Emission", or black when the material has none.
    Color emission() const;

    /// Drawn as its colour plus emission, without light (glowing signs, overlays in the world).
    bool unlit = false;

private:
    const Color* Find(std::string_view name) const;

    // The two properties the renderer reads are kept in place (thousands of materials, one per part of
    // every figure); any other in a list.
    Color color_{}, emission_{};
    bool hasColor_ = false, hasEmission_ = false;
    std::vector<std::pair<std::string, Color>> others_;
};

}  // namespace platform
