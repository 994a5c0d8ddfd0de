#pragma once
// The generated meshes on the graphics card, made on first use and shared by every renderer of the
// same shape. Unit shapes have one mesh each; shapes built at their size (rounded boxes, capsules)
// have one per distinct size, rounded to a thousandth so that float noise does not multiply them.
// Needs a current GL context; main thread only.

#include <map>
#include <tuple>

#include "platform/render/MeshData.h"

namespace platform {

struct GpuMesh {
    unsigned vertexBuffer = 0;
    unsigned indexBuffer = 0;
    int indexCount = 0;
    bool closed = true;  ///< back faces may be skipped
};

class MeshCache {
public:
    MeshCache() = default;
    ~MeshCache();
    MeshCache(const MeshCache&) = delete;
    MeshCache& operator=(const MeshCache&) = delete;

    const GpuMesh& Get(const MeshShape& shape);
    int size() const { return static_cast<int>(meshes_.size()); }

private:
    using Key = std::tuple<int, int, int, int, int>;  // kind, size x/y/z and radius in thousandths
    static Key KeyOf(const MeshShape& shape);

    std::map<Key, GpuMesh> meshes_;
};

}  // namespace platform
