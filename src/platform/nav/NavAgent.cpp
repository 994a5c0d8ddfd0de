// The desktop backend; the browser build compiles NavAgent_web.cpp in its place.
#ifndef __EMSCRIPTEN__

#include "platform/nav/NavAgent.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>

#include <algorithm>
#include <cstring>

#include "platform/log/Log.h"
#include "platform/nav/NavWorld.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"

namespace platform {

namespace {

constexpr int kMaxStraightPath = 64;

Vec3 ToVec(const float* v) { return {v[0], v[1], v[2]}; }
void ToArray(Vec3 v, float* out) { out[0] = v.x, out[1] = v.y, out[2] = v.z; }

void Halt(dtCrowdAgent& ag) {
    dtVset(ag.vel, 0, 0, 0);
    dtVset(ag.nvel, 0, 0, 0);
    dtVset(ag.dvel, 0, 0, 0);
    ag.desiredSpeed = 0;
}

bool IsPlanning(unsigned char targetState) {
    return targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
           targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

}  // namespace

// ---------------------------------------------------------------- settings

void NavAgent::SetStopped(bool stopped) {
    if (stopped_ == stopped) return;
    stopped_ = stopped;
    ApplyParams();
    if (stopped_ && crowdIndex_ >= 0) Halt(*CrowdAgent());
}

dtCrowdAgentParams NavAgent::Params() const {
    static_assert(kAnticipateTurns == DT_CROWD_ANTICIPATE_TURNS &&
                  kObstacleAvoidance == DT_CROWD_OBSTACLE_AVOIDANCE && kSeparation == DT_CROWD_SEPARATION &&
                  kOptimizeVis == DT_CROWD_OPTIMIZE_VIS && kOptimizeTopo == DT_CROWD_OPTIMIZE_TOPO);
    const CrowdParams wanted = Wanted();
    dtCrowdAgentParams p{};
    p.radius = wanted.radius;
    p.height = wanted.height;
    p.maxAcceleration = wanted.maxAcceleration;
    p.maxSpeed = wanted.maxSpeed;
    p.collisionQueryRange = wanted.collisionQueryRange;
    p.pathOptimizationRange = wanted.pathOptimizationRange;
    p.separationWeight = wanted.separationWeight;
    p.updateFlags = static_cast<unsigned char>(wanted.updateFlags);
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = 0;
    p.userData = const_cast<NavAgent*>(this);
    return p;
}

void NavAgent::ApplyParams() {
    if (crowdIndex_ < 0) return;
    dtCrowdAgentParams p = Params();
    world_->crowd()->updateAgentParameters(crowdIndex_, &p);
}

// ---------------------------------------------------------------- switching on and off

bool NavAgent::JoinCrowd(Vec3 onMesh) {
    float pos[3];
    ToArray(onMesh, pos);
    dtCrowdAgentParams p = Params();
    crowdIndex_ = world_->crowd()->addAgent(pos, &p);
    if (crowdIndex_ < 0) return false;
    const dtCrowdAgent& ag = *CrowdAgent();
    dtVcopy(placedAt_, ag.npos);
    placedPolygon_ = ag.corridor.getFirstPoly();
    return true;
}

void NavAgent::Unplace() {
    if (crowdIndex_ >= 0 && world_ && world_->crowd()) world_->crowd()->removeAgent(crowdIndex_);
    crowdIndex_ = -1;
}

// A person held in place is written back to the same spot every frame, and the crowd moves it onto the
// mesh in between. Taking it out of the crowd and adding it again would give the same result as the last
// time: the same point and polygon, the same slot (the crowd takes its lowest free one), every moving part
// of its state zeroed. That result is set here directly, without the search for the nearest polygon or
// the survey of the walls around it that a fresh agent costs. Its survey of the walls is kept: it was
// made at this very point on this same mesh. An agent on its way somewhere plans again instead.
bool NavAgent::PutBackWhereItWasPlaced(Vec3 objectPosition) {
    if (!(objectPosition == placedFrom_) || placedMeshVersion_ != world_->meshVersion() ||
        (hasDestination_ && !arrived_) || world_->HasFreeSlotBelow(crowdIndex_))
        return false;
    dtCrowdAgent& ag = *CrowdAgent();
    if (ag.targetState != DT_CROWDAGENT_TARGET_NONE) return false;
    ag.corridor.reset(placedPolygon_, placedAt_);
    if (!(ToVec(ag.boundary.getCenter()) == ToVec(placedAt_))) ag.boundary.reset();
    ag.partial = false;
    ag.topologyOptTime = 0;
    ag.targetReplanTime = 0;
    ag.nneis = 0;
    dtVset(ag.dvel, 0, 0, 0);
    dtVset(ag.nvel, 0, 0, 0);
    dtVset(ag.vel, 0, 0, 0);
    dtVcopy(ag.npos, placedAt_);
    ag.desiredSpeed = 0;
    ag.state = placedPolygon_ ? DT_CROWDAGENT_STATE_WALKING : DT_CROWDAGENT_STATE_INVALID;
    if (steering_) {
        steering_ = false;
        ApplyParams();
    }
    placeTriedStamp_ = transform().changeStamp();
    WriteTransform();
    return true;
}

// ---------------------------------------------------------------- destinations

// Asks the crowd for a path to the destination, finding its polygon afresh (tiles rebuilt for an
// obstacle get new polygon references).
bool NavAgent::RequestMove() {
    Vec3 onMesh;
    unsigned polygon = 0;
    float pos[3];
    if (!world_->Snap(destination_, onMesh, polygon)) {
        pathReady_ = false;
        world_->crowd()->resetMoveTarget(crowdIndex_);
        return false;
    }
    ToArray(onMesh, pos);
    return world_->crowd()->requestMoveTarget(crowdIndex_, polygon, pos);
}

void NavAgent::ResetPath() {
    ForgetPath();
    if (crowdIndex_ >= 0) world_->crowd()->resetMoveTarget(crowdIndex_);
}

// ---------------------------------------------------------------- readings

dtCrowdAgent* NavAgent::CrowdAgent() const { return world_->crowd()->getEditableAgent(crowdIndex_); }

Vec3 NavAgent::Position() const { return ToVec(CrowdAgent()->npos); }

bool NavAgent::pathPending() const {
    return crowdIndex_ >= 0 && hasDestination_ && !arrived_ && IsPlanning(CrowdAgent()->targetState);
}

// Along the corridor: through the corners of the straightened path to its end. The game asks for it
// every frame and the arrival check every crowd step, so the last measure is kept and given again while
// the agent stands where it stood, heads where it headed, along the same polygons of the same mesh.
float NavAgent::PathDistance() const {
    const dtCrowdAgent* ag = CrowdAgent();
    const dtPathCorridor& corridor = ag->corridor;
    PathMeasure& m = pathMeasure_;
    const int count = corridor.getPathCount();
    if (m.valid && m.meshVersion == world_->meshVersion() &&
        std::memcmp(m.from, ag->npos, sizeof m.from) == 0 &&
        std::memcmp(m.to, corridor.getTarget(), sizeof m.to) == 0 &&
        m.path.size() == static_cast<size_t>(count) &&
        std::equal(m.path.begin(), m.path.end(), corridor.getPath()))
        return m.distance;
    m.distance = MeasurePathDistance();
    m.meshVersion = world_->meshVersion();
    dtVcopy(m.from, ag->npos);
    dtVcopy(m.to, corridor.getTarget());
    m.path.assign(corridor.getPath(), corridor.getPath() + count);
    m.valid = true;
    return m.distance;
}

float NavAgent::MeasurePathDistance() const {
    const dtCrowdAgent* ag = CrowdAgent();
    const float* end = ag->corridor.getTarget();
    float corners[kMaxStraightPath * 3];
    int count = 0;
    dtStatus status =
        world_->query()->findStraightPath(ag->npos, end, ag->corridor.getPath(), ag->corridor.getPathCount(),
                                          corners, nullptr, nullptr, &count, kMaxStraightPath);
    if (dtStatusFailed(status) || count == 0) return Vec3::Distance(ToVec(ag->npos), ToVec(end));
    float sum = 0;
    Vec3 from = ToVec(ag->npos);
    for (int i = 0; i < count; ++i) {
        Vec3 to = ToVec(&corners[i * 3]);
        sum += Vec3::Distance(from, to);
        from = to;
    }
    if (count == kMaxStraightPath) sum += Vec3::Distance(from, ToVec(end));
    return sum;
}

// Whether the path is certainly longer than `distance`, without straightening it. The corners lead
// from the agent's position to the target put onto the path's last polygon, so their sum is at least the
// straight distance to the target less the target's distance from that polygon.
bool NavAgent::FartherAlongThePathThan(float distance) const {
    const dtCrowdAgent* ag = CrowdAgent();
    const dtPathCorridor& corridor = ag->corridor;
    const float* target = corridor.getTarget();
    float straight = dtVdist(ag->npos, target);
    if (straight <= distance || corridor.getPathCount() == 0) return false;
    float onLast[3];
    if (dtStatusFailed(world_->query()->closestPointOnPolyBoundary(corridor.getLastPoly(), target, onLast)))
        return false;
    return straight - dtVdist(target, onLast) > distance;
}

Vec3 NavAgent::velocity() const {
    if (crowdIndex_ < 0 || stopped_) return {};
    return ToVec(CrowdAgent()->vel);
}

bool NavAgent::isOnNavMesh() const {
    return crowdIndex_ >= 0 && CrowdAgent()->state != DT_CROWDAGENT_STATE_INVALID;
}

// ---------------------------------------------------------------- the navigation step

void NavAgent::HoldIfStopped() {
    if (crowdIndex_ < 0) return;
    if (stopped_) held_ = Position();
    SteerOnlyWhenMoving();
}

// An agent that is stopped, or has no target and no speed, comes out of a crowd step with zero
// velocity whatever its steering does: a stopped agent's wanted speed is clamped to its zero top speed,
// and one with no target is not steered at all. Its avoidance sampling and separation are then wasted
// work, the bulk of what an agent costs the crowd; they are switched off for it and back on as soon as
// it has somewhere to go. Other agents see it as before (where it stands, how big it is).
bool NavAgent::StandsStill() const {
    const dtCrowdAgent& ag = *CrowdAgent();
    return stopped_ || (ag.targetState == DT_CROWDAGENT_TARGET_NONE && ag.desiredSpeed == 0);
}

void NavAgent::AfterStep() {
    if (crowdIndex_ < 0) return;
    dtCrowdAgent& ag = *CrowdAgent();
    if (ag.state == DT_CROWDAGENT_STATE_INVALID) {
        // Its floor was cut away under it (an obstacle switched on where it stands).
        Relocate(ToVec(ag.npos) + Vec3{0, baseOffset, 0});
        return;
    }
    if (stopped_) {
        // Others steer around a stopped agent but the crowd's collision pass would still push it.
        if (Vec3::Distance(Position(), held_) > 0) {
            float back[3];
            ToArray(held_, back);
            ag.corridor.movePosition(back, world_->query(), world_->filter());
            dtVcopy(ag.npos, ag.corridor.getPos());
        }
        Halt(ag);
    }
    if (!hasDestination_ || arrived_) return;
    if (ag.targetState == DT_CROWDAGENT_TARGET_VALID)
        pathReady_ = true;
    else if (ag.targetState == DT_CROWDAGENT_TARGET_FAILED)
        pathReady_ = false;
    if (pathReady_ && ag.targetState == DT_CROWDAGENT_TARGET_VALID && !stopped_) SettleArrival();
}

// The crowd only slows agents near the goal; stopping there is ours.
void NavAgent::SettleArrival() {
    const float reach = std::max(stoppingDistance_, kArrivalTolerance);
    if (FartherAlongThePathThan(reach)) return;
    float distance = PathDistance();
    if (distance > reach) return;
    dtCrowdAgent& ag = *CrowdAgent();
    endPoint_ = ToVec(ag.corridor.getTarget());
    if (distance > stoppingDistance_) {
        ag.corridor.movePosition(ag.corridor.getTarget(), world_->query(), world_->filter());
        dtVcopy(ag.npos, ag.corridor.getPos());
    }
    world_->crowd()->resetMoveTarget(crowdIndex_);
    Halt(ag);
    arrived_ = true;
}

}  // namespace platform

#endif  // __EMSCRIPTEN__
