#pragma once
// Draws a generated mesh at its object's transform (position, rotation and lossy scale) with its own
// material. Only renderers that are enabled on active objects draw, and only for cameras whose culling
// mask holds the object's layer. The content sets the fields once; changing them later is fine.

#include "platform/render/Material.h"
#include "platform/render/MeshData.h"
#include "platform/scene/Component.h"

namespace platform {

class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    MeshRenderer(MeshKind kind, Material m) : mesh(kind), material(std::move(m)) {}

    MeshKind mesh = MeshKind::Box;
    /// The mesh's own size in the object's local units, before the transform's scale.
    Vec3 size{1, 1, 1};
    /// RoundedBox only: the rounding of its edges, local units. [Limit: 0 .. half the smallest side]
    float cornerRadius = 0.1f;
    /// This renderer's own material; changing it changes this object only.
    Material material = Material::Standard({1, 1, 1, 1});

    MeshShape shape() const { return {mesh, size, mesh == MeshKind::RoundedBox ? cornerRadius : 0}; }
};

}  // namespace platform
