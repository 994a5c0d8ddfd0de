#include "platform/render/MeshData.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// Few enough vertices that 300 figures stay cheap where vertices are shaded on the CPU (software GL),
// enough that silhouettes stay round at phone sizes; smooth normals do the rest.
constexpr int kRoundSegments = 20;  // around a circle
constexpr int kArcSegments = 3;     // along each half of a rounded box's quarter-circle edge
constexpr int kCapRings = 6;        // from a capsule's or sphere's pole to its equator

Vec3 Axis(int i) { return i == 0 ? Vec3::Right() : i == 1 ? Vec3::Up() : Vec3::Forward(); }
float Component(Vec3 v, int i) { return i == 0 ? v.x : i == 1 ? v.y : v.z; }

// Coordinates along one side of a rounded box's face: the flat middle needs none, and towards each edge
// the points are spaced so that, once pushed out onto the rounding, they step evenly through the
// 45 degrees of the arc that this face owns (the neighbouring face owns the other 45).
std::vector<float> EdgeCoordinates(float half, float radius) {
    if (radius <= 0) return {-half, half};
    std::vector<float> out;
    auto offset = [&](int step) {
        return radius * std::tan(kPi / 4 * static_cast<float>(step) / kArcSegments);
    };
    for (int i = kArcSegments; i >= 0; --i) out.push_back(-(half - radius) - offset(i));
    for (int i = 0; i <= kArcSegments; ++i) out.push_back((half - radius) + offset(i));
    return out;
}

}  // namespace

MeshData MeshData::Build(const MeshShape& shape) {
    switch (shape.kind) {
        case MeshKind::Box:
            return Box();
        case MeshKind::RoundedBox:
            return RoundedBox(shape.size, shape.cornerRadius);
        case MeshKind::Plane:
            return Plane(false);
        case MeshKind::Quad:
            return Plane(true);
        case MeshKind::Cylinder:
            return Cylinder();
        case MeshKind::Capsule:
            return Capsule(shape.size);
        case MeshKind::Sphere:
            return Sphere();
    }
    return Box();
}

void MeshData::AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const Vertex &va = vertices[a], &vb = vertices[b], &vc = vertices[c];
    Vec3 face = Vec3::Cross(vb.position - va.position, vc.position - va.position);
    if (face.SqrLength() < 1e-14f) return;  // seams and poles make zero-area triangles
    // Generators emit quads in whatever order is natural; the normals say which side is out.
    if (Vec3::Dot(face, va.normal + vb.normal + vc.normal) < 0) std::swap(b, c);
    indices.insert(indices.end(), {a, b, c});
}

void MeshData::AddGrid(int columns, int rows) {
    const auto first =
        static_cast<std::uint32_t>(vertices.size() - static_cast<size_t>((columns + 1) * (rows + 1)));
    const auto stride = static_cast<std::uint32_t>(columns + 1);
    for (std::uint32_t r = 0; r < static_cast<std::uint32_t>(rows); ++r)
        for (std::uint32_t c = 0; c < static_cast<std::uint32_t>(columns); ++c) {
            std::uint32_t i = first + r * stride + c;
            AddTriangle(i, i + 1, i + stride + 1);
            AddTriangle(i, i + stride + 1, i + stride);
        }
}

MeshData MeshData::Box() { return RoundedBox({1, 1, 1}, 0); }

MeshData MeshData::RoundedBox(Vec3 size, float radius) {
    const Vec3 half = size * 0.5f;
    radius = std::clamp(radius, 0.0f, std::min({half.x, half.y, half.z}));
    const Vec3 inner{half.x - radius, half.y - radius, half.z - radius};
    MeshData mesh;
    // Each face is a grid on the box's side, pushed out onto the rounded surface: points over the flat
    // part stay, points over an edge move onto the arc around the inner box.
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {-1.0f, 1.0f}) {
            const int ua = (axis + 1) % 3, va = (axis + 2) % 3;
            auto us = EdgeCoordinates(Component(half, ua), radius);
            auto vs = EdgeCoordinates(Component(half, va), radius);
            for (float v : vs)
                for (float u : us) {
                    Vec3 p = Axis(axis) * (sign * Component(half, axis)) + Axis(ua) * u + Axis(va) * v;
                    Vec3 clamped{std::clamp(p.x, -inner.x, inner.x), std::clamp(p.y, -inner.y, inner.y),
                                 std::clamp(p.z, -inner.z, inner.z)};
                    Vec3 out = p - clamped;
                    Vec3 normal = out.SqrLength() > 1e-12f ? out.Normalized() : Axis(axis) * sign;
                    mesh.vertices.push_back({radius > 0 ? clamped + normal * radius : p, normal});
                }
            mesh.AddGrid(static_cast<int>(us.size()) - 1, static_cast<int>(vs.size()) - 1);
        }
    return mesh;
}

MeshData MeshData::Plane(bool vertical) {
    MeshData mesh;
    const Vec3 normal = vertical ? Vec3{0, 0, -1} : Vec3::Up();
    for (float b : {-0.5f, 0.5f})
        for (float a : {-0.5f, 0.5f})
            mesh.vertices.push_back({vertical ? Vec3{a, b, 0} : Vec3{a, 0, b}, normal});
    mesh.AddGrid(1, 1);
    return mesh;
}

// Turns a profile (radius, height, normal in the radius-height plane) around the y axis.
MeshData MeshData::Lathe(const std::vector<float>& radii, const std::vector<float>& heights,
                         const std::vector<Vec3>& profileNormals, int segments) {
    MeshData mesh;
    for (size_t ring = 0; ring < radii.size(); ++ring)
        for (int s = 0; s <= segments; ++s) {
            float angle = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
            float c = std::cos(angle), sn = std::sin(angle);
            Vec3 n = profileNormals[ring];
            mesh.vertices.push_back({{radii[ring] * c, heights[ring], radii[ring] * sn},
                                     Vec3{n.x * c, n.y, n.x * sn}.Normalized()});
        }
    // One grid over all rings: rows between rings of equal position and different normals have no area
    // and drop out, which keeps the cylinder's rims sharp.
    mesh.AddGrid(segments, static_cast<int>(radii.size()) - 1);
    return mesh;
}

MeshData MeshData::Cylinder() {
    const float r = 0.5f, h = 0.5f;
    return Lathe({0, r, r, r, r, 0}, {-h, -h, -h, h, h, h},
                 {{0, -1, 0}, {0, -1, 0}, {1, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 1, 0}}, kRoundSegments);
}

MeshData MeshData::Sphere() {
    std::vector<float> radii, heights;
    std::vector<Vec3> normals;
    const int rings = 2 * kCapRings;
    for (int i = 0; i <= rings; ++i) {
        float lat = -kPi / 2 + kPi * static_cast<float>(i) / rings;
        radii.push_back(0.5f * std::cos(lat));
        heights.push_back(0.5f * std::sin(lat));
        normals.push_back({std::cos(lat), std::sin(lat), 0});
    }
    return Lathe(radii, heights, normals, kRoundSegments);
}

MeshData MeshData::Capsule(Vec3 size) {
    const float radius = std::max(1e-4f, std::min(size.x, size.z) * 0.5f);
    const float body = std::max(0.0f, size.y * 0.5f - radius);  // half the straight part
    std::vector<float> radii, heights;
    std::vector<Vec3> normals;
    for (int end = 0; end < 2; ++end)
        for (int i = 0; i <= kCapRings; ++i) {
            float lat = end == 0 ? -kPi / 2 + kPi / 2 * static_cast<float>(i) / kCapRings
                                 : kPi / 2 * static_cast<float>(i) / kCapRings;
            radii.push_back(radius * std::cos(lat));
            heights.push_back(radius * std::sin(lat) + (end == 0 ? -body : body));
            normals.push_back({std::cos(lat), std::sin(lat), 0});
        }
    MeshData mesh = Lathe(radii, heights, normals, kRoundSegments);
    // A capsule wider one way than the other is the round one stretched; normals stretch inversely.
    const float sx = size.x * 0.5f / radius, sz = size.z * 0.5f / radius;
    if (std::fabs(sx - 1) > 1e-4f || std::fabs(sz - 1) > 1e-4f)
        for (Vertex& v : mesh.vertices) {
            v.position = {v.position.x * sx, v.position.y, v.position.z * sz};
            v.normal = Vec3{v.normal.x / sx, v.normal.y, v.normal.z / sz}.Normalized();
        }
    return mesh;
}

}  // namespace platform
