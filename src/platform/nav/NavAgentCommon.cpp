// What an agent does the same way on every crowd backend (Detour on the desktop, the navigation module
// in the browser): its settings, each clamped to its limit and then handed to the backend's ApplyParams;
// joining and leaving the world; asking for a destination; and the frame's steps before and after the
// crowd that only read and write the object. NavAgent.cpp and NavAgent_web.cpp hold the rest.

#include <algorithm>

#include "platform/log/Log.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavWorld.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"

namespace platform {
namespace {
constexpr float kMovedTolerance = 1e-3f;  // a larger gap between object and agent is a move by someone else
constexpr float kZeroDistance = 1e-3f;    // on the path's end
}  // namespace

NavAgent::CrowdParams NavAgent::Wanted() const {
    CrowdParams p;
    p.radius = world_ ? std::min(radius_, world_->settings().maxAgentRadius) : radius_;
    if (stopped_ && yieldWhenStopped) p.radius = std::min(p.radius, kYieldRadius);
    p.height = height_;
    p.maxAcceleration = acceleration_;
    p.maxSpeed = stopped_ ? 0.0f : speed_;  // a stopped agent keeps its path but wants no speed
    p.collisionQueryRange = std::max(p.radius * 12.0f, 2.0f);
    p.pathOptimizationRange = std::max(p.radius * 30.0f, 6.0f);
    p.separationWeight = 2.0f;
    // The path optimisations change the corridor a stopped agent keeps, so they stay on; an agent that
    // stands still samples no avoidance and keeps no distance, which is most of a crowd step's cost.
    p.updateFlags = kOptimizeVis | kOptimizeTopo;
    if (steering_) p.updateFlags |= kAnticipateTurns | kObstacleAvoidance | kSeparation;
    return p;
}

bool NavAgent::Place(Vec3 objectPosition) {
    placeTriedStamp_ = transform().changeStamp();
    Vec3 onMesh;
    unsigned polygon = 0;
    if (!world_->Snap(objectPosition - Vec3{0, baseOffset, 0}, onMesh, polygon)) {
        if (!warnedOffMesh_)
            Log::Warn(
                "navigation agent on '{}': no floor near ({:.2f}, {:.2f}, {:.2f}); it stays off the mesh",
                gameObject().name, objectPosition.x, objectPosition.y, objectPosition.z);
        warnedOffMesh_ = true;
        return false;
    }
    steering_ = false;  // a fresh agent has no target and no speed: it stands still
    if (!JoinCrowd(onMesh)) {
        world_->WarnCrowdFull();
        return false;
    }
    ++world_->crowdAdditions_;
    placedFrom_ = objectPosition;
    placedMeshVersion_ = world_->meshVersion();
    warnedOffMesh_ = false;
    WriteTransform();
    return true;
}

// The object was moved by something other than the crowd: the agent goes where it is and, unless it
// had already arrived, plans again from there.
void NavAgent::Relocate(Vec3 objectPosition) {
    if (PutBackWhereItWasPlaced(objectPosition)) return;
    Unplace();
    if (!Place(objectPosition)) {
        ForgetPath();
        return;
    }
    if (hasDestination_ && !arrived_) {
        pathReady_ = false;
        RequestMove();
    }
}

// Steering (avoidance sampling and separation) is switched on only while the backend says the agent has
// somewhere to go (StandsStill), and the crowd is told at once.
void NavAgent::SteerOnlyWhenMoving() {
    bool steer = !StandsStill();
    if (steer == steering_) return;
    steering_ = steer;
    ApplyParams();
}

void NavAgent::SetSpeed(float unitsPerSecond) {
    speed_ = std::max(0.0f, unitsPerSecond);
    ApplyParams();
}

void NavAgent::SetAcceleration(float unitsPerSecondSquared) {
    acceleration_ = std::max(0.0f, unitsPerSecondSquared);
    ApplyParams();
}

void NavAgent::SetStoppingDistance(float units) { stoppingDistance_ = std::max(0.0f, units); }

void NavAgent::SetRadius(float units) {
    radius_ = std::max(0.01f, units);
    ApplyParams();
}

void NavAgent::SetHeight(float units) {
    height_ = std::max(0.01f, units);
    ApplyParams();
}

void NavAgent::OnEnable() {
    world_ = scene().GetSystem<NavWorld>();
    if (!world_) {
        if (!warnedNoWorld_)
            Log::Warn("navigation agent on '{}': the scene has no NavWorld", gameObject().name);
        warnedNoWorld_ = true;
        return;
    }
    world_->Register(*this);
}

void NavAgent::OnDisable() {
    if (world_) world_->Unregister(*this);
    world_ = nullptr;
}

void NavAgent::ForgetPath() { hasDestination_ = pathReady_ = arrived_ = false; }

bool NavAgent::SetDestination(Vec3 target) {
    if (!world_ || !world_->EnsureBuilt()) return false;
    world_->FlushObstacles();
    if (crowdIndex_ < 0) return false;
    Vec3 onMesh;
    unsigned polygon = 0;
    if (!world_->Snap(target, onMesh, polygon)) return false;
    destination_ = onMesh;
    hasDestination_ = true;
    pathReady_ = arrived_ = false;
    return RequestMove();
}

Vec3 NavAgent::destination() const {
    if (hasDestination_) return destination_;
    return crowdIndex_ >= 0 ? Position() : transform().position();
}

bool NavAgent::Warp(Vec3 position) {
    if (!world_ || !world_->EnsureBuilt()) return false;
    world_->FlushObstacles();
    Vec3 onMesh;
    unsigned polygon = 0;
    if (!world_->Snap(position - Vec3{0, baseOffset, 0}, onMesh, polygon)) return false;
    Unplace();
    ForgetPath();
    return Place(position);
}

float NavAgent::remainingDistance() const {
    if (crowdIndex_ < 0 || !hasDestination_) return 0;
    if (arrived_) {
        float d = Vec3::Distance(Position(), endPoint_);
        return d < kZeroDistance ? 0 : d;
    }
    return pathReady_ ? PathDistance() : StraightDistance();
}

float NavAgent::StraightDistance() const { return Vec3::Distance(Position(), destination_); }

void NavAgent::BeforeStep(bool meshChanged) {
    if (crowdIndex_ < 0) {
        // Off the mesh: try again only once the object has moved.
        if (transform().changeStamp() != placeTriedStamp_) Place(transform().position());
        return;
    }
    Vec3 now = transform().position();
    if (Vec3::Distance(now, lastWritten_) > kMovedTolerance)
        Relocate(now);
    else if (meshChanged && hasDestination_ && !arrived_)
        RequestMove();
}

void NavAgent::WriteTransform() {
    if (crowdIndex_ < 0) return;
    Vec3 target = Position() + Vec3{0, baseOffset, 0};
    if (Vec3::Distance(transform().position(), target) > 1e-5f) transform().SetPosition(target);
    lastWritten_ = transform().position();
}

}  // namespace platform
