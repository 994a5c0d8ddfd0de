/*
 * Keeps one box cut out of the navigation mesh in step with a scene object. Refresh compares the
 * present box with the previous one and with the one cut, then keeps, makes or replaces the
 * obstacle; a handle of 0 means nothing is cut. WorldBox reads the settings through world_, so
 * Refresh may run only between a successful OnEnable and OnDisable.
 */
#include "platform/nav/NavObstacle.h"

#include <cmath>

#include "platform/log/Log.h"
#include "platform/nav/NavWorld.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"

namespace platform {

namespace {

constexpr float kYawTolerance = 0.02f;  // radians, about one degree

float Yaw(const Transform& t) {
    Vec3 f = t.TransformDirection(Vec3::Forward());
    if (f.x * f.x + f.z * f.z > 1e-6f) return std::atan2(f.x, f.z);
    Vec3 r = t.TransformDirection(Vec3::Right());  // standing on its end: the right side still turns with y
    return std::atan2(-r.z, r.x);
}

bool Near(const NavBox& a, const NavBox& b) {
    // Wraps the difference, so yaws of 3.14 and -3.14 count as about 0.003 apart, not 6.28.
    float turn = std::remainder(a.yawRadians - b.yawRadians, 2.0f * 3.14159265f);
    return Vec3::Distance(a.center, b.center) <= NavObstacle::kMoveThreshold &&
           Vec3::Distance(a.halfExtents, b.halfExtents) <= NavObstacle::kMoveThreshold &&
           std::fabs(turn) <= kYawTolerance;
}

}  // namespace

void NavObstacle::OnEnable() {
    world_ = scene().GetSystem<NavWorld>();
    if (!world_) {
        if (!warnedNoWorld_)
            Log::Warn("navigation obstacle on '{}': the scene has no NavWorld", gameObject().name);
        warnedNoWorld_ = true;
        return;
    }
    world_->Register(*this);
}

void NavObstacle::OnDisable() {
    if (world_) world_->Unregister(*this);
    world_ = nullptr;
}

// The box as cut: grown by the agent radius sideways and by the agent height downwards.
NavBox NavObstacle::WorldBox() const {
    const Transform& t = transform();
    const NavSettings& s = world_->settings();
    Vec3 half = Vec3::Scale(size, t.lossyScale()) * 0.5f;
    // A mirrored object has negative scale, but extents must be positive.
    half = {std::fabs(half.x), std::fabs(half.y), std::fabs(half.z)};
    // Vertical reach of the box as it stands, tilted or not.
    float reachY = std::fabs(t.TransformDirection({half.x, 0, 0}).y) +
                   std::fabs(t.TransformDirection({0, half.y, 0}).y) +
                   std::fabs(t.TransformDirection({0, 0, half.z}).y);
    NavBox box;
    // Lowering the centre by half the agent height and adding that half to the extent keeps the
    // top in place: a box from 1.75 to 2.25 becomes 0.15 to 2.25 at height 1.6.
    box.center = t.TransformPoint(center) - Vec3{0, s.agentHeight * 0.5f, 0};
    box.halfExtents = {half.x + s.agentRadius, reachY + s.agentHeight * 0.5f, half.z + s.agentRadius};
    box.yawRadians = Yaw(t);
    return box;
}

bool NavObstacle::Refresh(NavTileMesh& mesh) {
    const unsigned long long stamp = transform().changeStamp();
    // A refused box has handle 0 and so is tried again at each call.
    if (handle_ != 0 && settled_ && stamp == seenStamp_ && center == seenCenter_ && size == seenSize_)
        return true;
    seenStamp_ = stamp;
    seenCenter_ = center;
    seenSize_ = size;
    NavBox now = WorldBox();
    bool atRest = Near(now, lastSeen_);
    lastSeen_ = now;
    // After a jump the first call keeps the old cut and clears settled_, so the next call gets
    // past the early return, finds the box at rest and recuts.
    if (handle_ != 0 && (!atRest || Near(now, cut_))) {
        settled_ = Near(now, cut_);
        return true;
    }
    if (handle_ != 0) mesh.RemoveObstacle(handle_);
    handle_ = mesh.AddObstacle(now);
    cut_ = now;
    settled_ = true;
    return handle_ != 0;
}

void NavObstacle::Uncut(NavTileMesh* mesh) {
    if (mesh && handle_ != 0) mesh->RemoveObstacle(handle_);
    handle_ = 0;
}

}  // namespace platform
