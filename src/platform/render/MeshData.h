#pragma once
// Generated triangle meshes with normals, centred on the origin. The "unit" shapes (box, plane, quad,
// cylinder, sphere) fill a 1 x 1 x 1 box and are scaled to size when drawn; the rounded box and the
// capsule are built at their final size, because stretching them would stretch their rounding.
// Triangles wind so that (b - a) x (c - a) points out of the surface.

#include <cstdint>
#include <vector>

#include "platform/math/Vec3.h"

namespace platform {

enum class MeshKind {
    Box,         ///< cube of edge 1
    RoundedBox,  ///< box of `size` with edges rounded by `cornerRadius`
    Plane,       ///< 1 x 1 square in the xz plane, facing up (+y): floors
    Quad,        ///< 1 x 1 square in the xy plane, facing the camera (-z): signs, walls
    Cylinder,    ///< diameter 1 along x and z, height 1 along y
    Capsule,     ///< fills `size`: radius half the smaller of x and z, total height y
    Sphere,      ///< diameter 1
};

/// What a mesh is made from; equal shapes share one mesh.
struct MeshShape {
    MeshKind kind = MeshKind::Box;
    Vec3 size{1, 1, 1};      ///< only RoundedBox and Capsule are built at their size
    float cornerRadius = 0;  ///< RoundedBox only; world units. [Limit: 0 .. half the smallest side]
    bool operator==(const MeshShape&) const = default;

    /// True for the shapes built at their final size.
    bool BuiltAtSize() const { return kind == MeshKind::RoundedBox || kind == MeshKind::Capsule; }
};

struct MeshData {
    struct Vertex {
        Vec3 position;
        Vec3 normal;
    };
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;  ///< three per triangle

    static MeshData Build(const MeshShape& shape);

    /// Closed meshes may skip their back faces; planes and quads are seen from both sides.
    static bool IsClosed(MeshKind kind) { return kind != MeshKind::Plane && kind != MeshKind::Quad; }

private:
    void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    void AddGrid(int columns, int rows);  // quads between the last (columns+1)*(rows+1) vertices
    static MeshData Box();
    static MeshData RoundedBox(Vec3 size, float radius);
    static MeshData Plane(bool vertical);
    static MeshData Cylinder();
    static MeshData Capsule(Vec3 size);
    static MeshData Sphere();
    static MeshData Lathe(const std::vector<float>& radii, const std::vector<float>& heights,
                          const std::vector<Vec3>& profileNormals, int segments);
};

}  // namespace platform
