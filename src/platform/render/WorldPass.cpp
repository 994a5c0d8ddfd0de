/*
 * Draws the scene's meshes and blob shadows with instancing, once per camera. Draw gathers all
 * renderers into items and reads the light a single time; each camera then filters the items by
 * layer, sorts them, uploads their instances and draws them. One instance buffer holds the opaque
 * items, then the shadows, then the transparent ones, and the run offsets depend on that order.
 * Init must have succeeded before Draw, since it creates the vertex array and looks up the shadow
 * plane.
 */
#include "platform/render/WorldPass.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>

#include "platform/render/BlobShadow.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ShaderSources.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"

namespace platform {
namespace {

constexpr float kShadowLift = 0.01f;  // above the floor, so the disc never fights it for depth

void Copy(const Color& c, float* out) { out[0] = c.r, out[1] = c.g, out[2] = c.b, out[3] = c.a; }
void Copy3(Vec3 v, float* out) { out[0] = v.x, out[1] = v.y, out[2] = v.z; }
void Copy3(const Color& c, float* out) { out[0] = c.r, out[1] = c.g, out[2] = c.b; }

// An axis scaled to nothing yields 0 instead of an infinity that would spoil the normal matrix.
float SafeInverse(float v) { return std::fabs(v) > 1e-6f ? 1.0f / v : 0.0f; }

// The program must already be in use, as glUniform writes to the current one.
void SetVec3(GlProgram& p, const char* name, const float* v) {
    glUniform3f(p.Uniform(name), v[0], v[1], v[2]);
}

}  // namespace

WorldPass::~WorldPass() {
    glDeleteBuffers(1, &instanceBuffer_);
    glDeleteVertexArrays(1, &vao_);
}

bool WorldPass::Init() {
    if (!lit_.Build("lit", shaders::kWorldVertex, shaders::kWorldFragment) ||
        !shadow_.Build("blob shadow", shaders::kShadowVertex, shaders::kShadowFragment))
        return false;
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &instanceBuffer_);
    glBindVertexArray(vao_);
    for (GLuint loc = 0; loc <= 10; ++loc) {
        glEnableVertexAttribArray(loc);
        // Locations 0 and 1 advance per vertex, 2 to 10 once per instance. The vertex array keeps
        // this setup; the pointers themselves are set for each run in DrawRuns.
        glVertexAttribDivisor(loc, loc >= 2 ? 1 : 0);
    }
    glBindVertexArray(0);
    // Kept as a pointer, as are the meshes in the items, so the mesh cache must not move its
    // entries.
    plane_ = &meshes_.Get({MeshKind::Plane});
    return true;
}

// ---------------------------------------------------------------- gathering

void WorldPass::Collect(Scene& scene) {
    items_.clear();
    shadowItems_.clear();
    for (MeshRenderer* r : scene.FindObjectsOfType<MeshRenderer>()) {
        const Transform& t = r->transform();
        MeshShape shape = r->shape();
        Vec3 scale = t.lossyScale();
        // Meshes not built at their size are stretched to it here; for the others a second
        // multiplication would apply the size twice.
        if (!shape.BuiltAtSize()) scale = Vec3::Scale(scale, shape.size);
        Quat rotation = t.rotation();
        // The mask keeps the shift within 32 bits, so layer 33 shares its bit with layer 1.
        Item item{&meshes_.Get(shape), {}, 1u << (r->gameObject().layer & 31), false, t.position()};
        Mat4 model = Mat4::TRS(item.position, rotation, scale);
        std::copy(std::begin(model.m), std::end(model.m), item.instance.model);
        // The inverse transpose of rotation * scale is rotation * (1 / scale).
        Vec3 inverse{SafeInverse(scale.x), SafeInverse(scale.y), SafeInverse(scale.z)};
        // Three columns of the normal matrix: with a scale of (2, 1, 1) the right axis shrinks to
        // 0.5, which keeps normals perpendicular to the stretched surface.
        Copy3(rotation * Vec3::Right() * inverse.x, item.instance.normal);
        Copy3(rotation * Vec3::Up() * inverse.y, item.instance.normal + 3);
        Copy3(rotation * Vec3::Forward() * inverse.z, item.instance.normal + 6);
        Color color = r->material.color();
        Color glow = r->material.emission();
        // The emission's own alpha is replaced, because the shader reads the unlit flag from that
        // slot.
        glow.a = r->material.unlit ? 1.0f : 0.0f;
        Copy(color, item.instance.color);
        Copy(glow, item.instance.emission);
        // The margin absorbs rounding near 1, yet an alpha of 254/255, about 0.996, still counts
        // as transparent.
        item.transparent = color.a < 0.999f;
        items_.push_back(item);
    }
    for (BlobShadow* s : scene.FindObjectsOfType<BlobShadow>()) {
        const Transform& t = s->transform();
        Vec3 p = t.position();
        Vec3 scale = t.lossyScale();
        float d = 2 * s->radius;
        // Height comes from floorHeight and not from the object, so the shadow stays on the floor
        // when the object rises. Rotation is left out, and a radius of 0.5 scales the unit plane
        // to 1.
        Mat4 model = Mat4::Translate({p.x, s->floorHeight + kShadowLift, p.z}) *
                     Mat4::Scale({d * std::fabs(scale.x), 1, d * std::fabs(scale.z)});
        Item item{plane_, {}, 1u << (s->gameObject().layer & 31), true, p};
        std::copy(std::begin(model.m), std::end(model.m), item.instance.model);
        Copy({0, 0, 0, std::clamp(s->opacity, 0.0f, 1.0f)}, item.instance.color);
        shadowItems_.push_back(item);
    }
}

// Without a light in the scene, a default Light and a fixed angle stand in. Only values are copied
// out, so the pointer to the local default does not outlive the call.
void WorldPass::SetLighting(Scene& scene) {
    Light defaults;
    Quat sun = Quat::Euler(50, -30, 0);
    const Light* light = scene.FindObjectOfType<Light>();
    if (light)
        sun = light->transform().rotation();
    else
        light = &defaults;
    // Negated because the light shines along its forward axis and the shader wants the direction
    // towards it.
    Copy3(-(sun * Vec3::Forward()), light_.toLight);
    Color c = light->color;
    float k = std::max(0.0f, light->intensity);
    Copy3(Color{c.r * k, c.g * k, c.b * k, 1}, light_.color);
    Copy3(light->ambientSky, light_.sky);
    Copy3(light->ambientGround, light_.ground);
}

// ---------------------------------------------------------------- drawing

void WorldPass::Draw(Scene& scene, int& drawCalls) {
    // Summed over the cameras, so a mesh seen by two of them counts twice.
    lastInstances_ = 0;
    // Cleared even without a camera, so the frame is black and not left undefined.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    std::vector<Camera*> cameras = scene.FindObjectsOfType<Camera>();
    if (cameras.empty()) return;
    // Lower depth draws first and later cameras paint over it; equal depths keep the order in
    // which they were found.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](Camera* a, Camera* b) { return a->depth < b->depth; });
    Collect(scene);
    SetLighting(scene);
    glBindVertexArray(vao_);
    for (Camera* camera : cameras) DrawCamera(*camera, drawCalls);
    glBindVertexArray(0);
    // Returns the state changed by the cameras to a plain setting for whatever draws next.
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
}

void WorldPass::DrawCamera(const Camera& camera, int& drawCalls) {
    const Color& bg = camera.backgroundColor;
    glClearColor(bg.r, bg.g, bg.b, 1);
    // glClear obeys the depth mask, so writing must be on or the old depth would stay.
    glDepthMask(GL_TRUE);
    // A camera that keeps the colour still clears depth, so its meshes land on top of the earlier
    // picture.
    glClear(camera.clearColor ? GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT : GL_DEPTH_BUFFER_BIT);

    // Opaque meshes grouped by mesh; see-through ones far to near so that they blend over each other.
    std::vector<const Item*> opaque, shadows, clear;
    for (const Item& item : items_)
        if (camera.cullingMask & item.layerBit) (item.transparent ? clear : opaque).push_back(&item);
    for (const Item& item : shadowItems_)
        if (camera.cullingMask & item.layerBit) shadows.push_back(&item);
    // The address order means nothing in itself; it puts equal meshes side by side so that Runs
    // can draw them in one call.
    std::stable_sort(opaque.begin(), opaque.end(), [](auto* a, auto* b) { return a->mesh < b->mesh; });
    const Vec3 eye = camera.transform().position(), forward = camera.transform().forward();
    std::stable_sort(clear.begin(), clear.end(), [&](auto* a, auto* b) {
        // Compares depth along the view direction, not straight distance: an item 10 ahead is
        // drawn before one 4 ahead.
        return Vec3::Dot(a->position - eye, forward) > Vec3::Dot(b->position - eye, forward);
    });
    Upload(opaque, shadows, clear);
    lastInstances_ += static_cast<int>(upload_.size());

    Mat4 viewProjection = camera.viewProjection();
    lit_.Use();
    glUniformMatrix4fv(lit_.Uniform("uViewProjection"), 1, GL_FALSE, viewProjection.m);
    SetVec3(lit_, "uToLight", light_.toLight);
    SetVec3(lit_, "uLightColor", light_.color);
    SetVec3(lit_, "uAmbientSky", light_.sky);
    SetVec3(lit_, "uAmbientGround", light_.ground);
    glUniform3f(lit_.Uniform("uEye"), eye.x, eye.y, eye.z);
    glUniform3f(lit_.Uniform("uViewForward"), forward.x, forward.y, forward.z);
    glUniform1f(lit_.Uniform("uOrthographic"), camera.orthographic ? 1.0f : 0.0f);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    // Our world is left-handed and the generated triangles wind by the right-hand rule, so the faces
    // towards the viewer turn clockwise on screen.
    glFrontFace(GL_CW);
    // These offsets must follow the order in Upload: with 5 opaque items and 2 shadows, the
    // transparent ones start at 7.
    const int firstShadow = static_cast<int>(opaque.size());
    const int firstClear = firstShadow + static_cast<int>(shadows.size());
    DrawRuns(Runs(opaque, 0), drawCalls);

    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Blended surfaces are still tested against the opaque depth but write none, so they cannot
    // hide one another.
    glDepthMask(GL_FALSE);
    if (!shadows.empty()) {
        shadow_.Use();
        glUniformMatrix4fv(shadow_.Uniform("uViewProjection"), 1, GL_FALSE, viewProjection.m);
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Pulls the discs slightly towards the viewer in depth, in addition to their lift above
        // the floor.
        glPolygonOffset(-1, -1);
        DrawRuns({{plane_, firstShadow, static_cast<int>(shadows.size())}}, drawCalls);
        glDisable(GL_POLYGON_OFFSET_FILL);
    }
    if (!clear.empty()) {
        // The uniforms set above stay with the program, so switching back to it is enough.
        lit_.Use();
        DrawRuns(Runs(clear, firstClear), drawCalls);
    }
    glDepthMask(GL_TRUE);
}

void WorldPass::Upload(const std::vector<const Item*>& opaque, const std::vector<const Item*>& shadows,
                       const std::vector<const Item*>& clear) {
    upload_.clear();
    for (auto* list : {&opaque, &shadows, &clear})
        for (const Item* item : *list) upload_.push_back(item->instance);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // A fresh store each time lets the driver keep drawing from last frame's while we fill this one.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(upload_.size() * sizeof(Instance)), upload_.data(),
                 GL_STREAM_DRAW);
}

// Merges only neighbours with the same mesh, which keeps the far-to-near order of transparent
// items. Meshes A A B A with first 5 give A from 5 (2), B from 7 (1) and A from 8 (1).
std::vector<WorldPass::Run> WorldPass::Runs(const std::vector<const Item*>& items, int first) const {
    std::vector<Run> runs;
    for (size_t i = 0; i < items.size(); ++i) {
        if (runs.empty() || runs.back().mesh != items[i]->mesh)
            runs.push_back({items[i]->mesh, first + static_cast<int>(i), 0});
        ++runs.back().count;
    }
    return runs;
}

// Needs vao_ bound and the instances uploaded, since it points the attributes at both buffers.
void WorldPass::DrawRuns(const std::vector<Run>& runs, int& drawCalls) {
    constexpr GLsizei vertexStride = sizeof(MeshData::Vertex);
    constexpr GLsizei stride = sizeof(Instance);
    for (const Run& run : runs) {
        const GpuMesh& mesh = *run.mesh;
        if (mesh.indexCount == 0 || run.count == 0) continue;
        // Open meshes are seen from both sides, so culling is only for closed ones.
        mesh.closed ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
        glBindBuffer(GL_ARRAY_BUFFER, mesh.vertexBuffer);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, vertexStride, nullptr);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, vertexStride,
                              reinterpret_cast<const void*>(offsetof(MeshData::Vertex, normal)));
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        // The draw call takes no first instance, so the run's start is built into each instance
        // pointer.
        auto at = [&](size_t offset) {
            return reinterpret_cast<const void*>(static_cast<size_t>(run.first) * sizeof(Instance) + offset);
        };
        // A matrix attribute fills one location per column, here four columns of 16 bytes each.
        for (GLuint c = 0; c < 4; ++c)
            glVertexAttribPointer(2 + c, 4, GL_FLOAT, GL_FALSE, stride,
                                  at(offsetof(Instance, model) + c * 16));
        for (GLuint c = 0; c < 3; ++c)
            glVertexAttribPointer(6 + c, 3, GL_FLOAT, GL_FALSE, stride,
                                  at(offsetof(Instance, normal) + c * 12));
        glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, color)));
        glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, emission)));
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indexBuffer);
        glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, run.count);
        ++drawCalls;
    }
}

}  // namespace platform
