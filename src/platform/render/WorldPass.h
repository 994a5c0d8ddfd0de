#pragma once
// Draws the 3D scene for every enabled camera, in ascending depth: opaque meshes grouped by mesh into
// one instanced draw each, then the blob shadows in one draw, then see-through meshes far to near.
// Needs a current GL context; main thread only.

#include <vector>

#include "platform/render/GlProgram.h"
#include "platform/render/MeshCache.h"

namespace platform {

class Camera;
class Scene;

class WorldPass {
public:
    WorldPass() = default;
    ~WorldPass();
    WorldPass(const WorldPass&) = delete;
    WorldPass& operator=(const WorldPass&) = delete;

    /// Builds the shaders and buffers; false (logged) when they do not build.
    bool Init();
    /// Clears and draws every camera's view into the bound frame buffer. Adds its draws to `drawCalls`.
    void Draw(Scene& scene, int& drawCalls);
    /// Instances drawn last frame, over all cameras.
    int lastInstances() const { return lastInstances_; }

private:
    // The per-instance data, as the vertex shader reads it (attributes 2 to 10).
    struct Instance {
        float model[16];
        float normal[9];
        float color[4];
        float emission[4];  // rgb, and 1 in alpha for unlit
    };
    struct Item {
        const GpuMesh* mesh;
        Instance instance;
        unsigned layerBit;
        bool transparent;
        Vec3 position;
    };
    struct Run {
        const GpuMesh* mesh;
        int first, count;
    };

    void Collect(Scene& scene);
    void DrawCamera(const Camera& camera, int& drawCalls);
    void Upload(const std::vector<const Item*>& opaque, const std::vector<const Item*>& shadows,
                const std::vector<const Item*>& clear);
    std::vector<Run> Runs(const std::vector<const Item*>& items, int first) const;
    void DrawRuns(const std::vector<Run>& runs, int& drawCalls);
    void SetLighting(Scene& scene);

    GlProgram lit_, shadow_;
    MeshCache meshes_;
    unsigned vao_ = 0, instanceBuffer_ = 0;
    std::vector<Item> items_, shadowItems_;
    std::vector<Instance> upload_;
    const GpuMesh* plane_ = nullptr;
    struct {
        float toLight[3], color[3], sky[3], ground[3];
    } light_{};
    int lastInstances_ = 0;
};

}  // namespace platform
