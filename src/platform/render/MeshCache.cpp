/*
 * Reduces a shape to an integer key and returns the buffers stored under it. On a miss it builds
 * the triangles on the CPU, uploads them and stores the result. Entries are not evicted: their
 * buffers live until the destructor deletes them.
 */
#include "platform/render/MeshCache.h"

#include <epoxy/gl.h>

#include <cmath>

namespace platform {
namespace {

int Thousandths(float v) { return static_cast<int>(std::lround(v * 1000.0f)); }

}  // namespace

MeshCache::~MeshCache() {
    for (auto& [key, mesh] : meshes_) {
        GLuint buffers[] = {mesh.vertexBuffer, mesh.indexBuffer};
        glDeleteBuffers(2, buffers);
    }
}

MeshCache::Key MeshCache::KeyOf(const MeshShape& shape) {
    // Size is ignored here, so boxes of 1 x 1 x 1 and 3 x 1 x 2 both get {kind, 0, 0, 0, 0} and
    // one mesh.
    if (!shape.BuiltAtSize()) return {static_cast<int>(shape.kind), 0, 0, 0, 0};
    // Sides of 1.2341 and 1.2344 both become 1234; whichever is asked for first supplies the
    // vertices for both.
    return {static_cast<int>(shape.kind), Thousandths(shape.size.x), Thousandths(shape.size.y),
            Thousandths(shape.size.z), Thousandths(shape.cornerRadius)};
}

const GpuMesh& MeshCache::Get(const MeshShape& shape) {
    Key key = KeyOf(shape);
    auto it = meshes_.find(key);
    if (it != meshes_.end()) return it->second;

    MeshData data = MeshData::Build(shape);
    GpuMesh mesh;
    mesh.closed = MeshData::IsClosed(shape.kind);
    mesh.indexCount = static_cast<int>(data.indices.size());
    glGenBuffers(1, &mesh.vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshData::Vertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &mesh.indexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)), data.indices.data(),
                 GL_STATIC_DRAW);
    // Map nodes do not move, so references returned earlier stay valid as later shapes are
    // inserted.
    return meshes_.emplace(key, mesh).first->second;
}

}  // namespace platform
