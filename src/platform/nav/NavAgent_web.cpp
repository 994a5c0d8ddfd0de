// NavAgent in the browser: the desktop's rules for paths, arrival and stopping, over the crowd of the
// navigation module (web/nav.js). Each reading is one call into the module.
#ifdef __EMSCRIPTEN__

#include <algorithm>

#include "platform/log/Log.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavBridge_web.h"
#include "platform/nav/NavWorld.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"

// The agent's settings as the module takes them (see nav_agent_add).
struct dtCrowdAgentParams {
    float values[8];
};

namespace platform {

namespace {

Vec3 ToVec(const float* v) { return {v[0], v[1], v[2]}; }

bool IsPlanning(int targetState) {
    return targetState == navweb::kTargetRequesting || targetState == navweb::kTargetWaitingForQueue ||
           targetState == navweb::kTargetWaitingForPath;
}

// What the module tells of one agent.
struct Reading {
    Vec3 npos, vel, target;
    int state = 0, targetState = 0;
    float desiredSpeed = 0;
};

}  // namespace

// ---------------------------------------------------------------- settings

void NavAgent::SetStopped(bool stopped) {
    if (stopped_ == stopped) return;
    stopped_ = stopped;
    ApplyParams();
    if (stopped_ && crowdIndex_ >= 0) nav_agent_halt(navweb::CrowdId(world_->crowd()), crowdIndex_);
}

dtCrowdAgentParams NavAgent::Params() const {
    const CrowdParams wanted = Wanted();
    return {{wanted.radius, wanted.height, wanted.maxAcceleration, wanted.maxSpeed,
             wanted.collisionQueryRange, wanted.pathOptimizationRange, wanted.separationWeight,
             static_cast<float>(wanted.updateFlags)}};
}

void NavAgent::ApplyParams() {
    if (crowdIndex_ < 0) return;
    dtCrowdAgentParams p = Params();
    nav_agent_params(navweb::CrowdId(world_->crowd()), crowdIndex_, p.values);
}

// ---------------------------------------------------------------- switching on and off

bool NavAgent::JoinCrowd(Vec3 onMesh) {
    dtCrowdAgentParams p = Params();
    crowdIndex_ = nav_agent_add(navweb::CrowdId(world_->crowd()), onMesh.x, onMesh.y, onMesh.z, p.values);
    return crowdIndex_ >= 0;
}

void NavAgent::Unplace() {
    if (crowdIndex_ >= 0 && world_ && world_->crowd())
        nav_agent_remove(navweb::CrowdId(world_->crowd()), crowdIndex_);
    crowdIndex_ = -1;
}

// The module's crowd slots cannot be reset in place: a moved agent always joins the crowd again.
bool NavAgent::PutBackWhereItWasPlaced(Vec3) { return false; }

// ---------------------------------------------------------------- destinations

// Asks the crowd for a path to the destination, finding its polygon afresh (tiles rebuilt for an
// obstacle get new polygon references).
bool NavAgent::RequestMove() {
    Vec3 onMesh;
    unsigned polygon = 0;
    const int mesh = navweb::CrowdId(world_->crowd());
    if (!world_->Snap(destination_, onMesh, polygon)) {
        pathReady_ = false;
        nav_agent_reset_move(mesh, crowdIndex_);
        return false;
    }
    return nav_agent_request_move(mesh, crowdIndex_, polygon, onMesh.x, onMesh.y, onMesh.z) != 0;
}

void NavAgent::ResetPath() {
    ForgetPath();
    if (crowdIndex_ >= 0) nav_agent_reset_move(navweb::CrowdId(world_->crowd()), crowdIndex_);
}

// ---------------------------------------------------------------- readings

dtCrowdAgent* NavAgent::CrowdAgent() const { return nullptr; }  // the agent lives in the module

namespace {
Reading Read(const NavWorld& world, int mesh, int index) {
    (void)world;
    float out[12];
    nav_agent_read(mesh, index, out);
    Reading r;
    r.npos = ToVec(out);
    r.vel = ToVec(out + 3);
    r.target = ToVec(out + 6);
    r.state = static_cast<int>(out[9]);
    r.targetState = static_cast<int>(out[10]);
    r.desiredSpeed = out[11];
    return r;
}
}  // namespace

Vec3 NavAgent::Position() const { return Read(*world_, navweb::CrowdId(world_->crowd()), crowdIndex_).npos; }

bool NavAgent::pathPending() const {
    return crowdIndex_ >= 0 && hasDestination_ && !arrived_ &&
           IsPlanning(Read(*world_, navweb::CrowdId(world_->crowd()), crowdIndex_).targetState);
}

// Along the path: through the corners of the straightened path to its end.
float NavAgent::PathDistance() const {
    const int mesh = navweb::CrowdId(world_->crowd());
    const float d = nav_agent_path_distance(mesh, crowdIndex_);
    if (d >= 0) return d;
    Reading r = Read(*world_, mesh, crowdIndex_);
    return Vec3::Distance(r.npos, r.target);
}

Vec3 NavAgent::velocity() const {
    if (crowdIndex_ < 0 || stopped_) return {};
    return Read(*world_, navweb::CrowdId(world_->crowd()), crowdIndex_).vel;
}

bool NavAgent::isOnNavMesh() const {
    return crowdIndex_ >= 0 &&
           Read(*world_, navweb::CrowdId(world_->crowd()), crowdIndex_).state != navweb::kStateInvalid;
}

// ---------------------------------------------------------------- the navigation step

void NavAgent::HoldIfStopped() {
    if (crowdIndex_ < 0) return;
    if (stopped_) held_ = Position();
    SteerOnlyWhenMoving();
}

// As on the desktop (NavAgent.cpp): an agent that is stopped, or has no target and no speed, comes out
// of a crowd step standing still whatever its steering does, so it samples no avoidance and keeps no
// distance until it has somewhere to go.
bool NavAgent::StandsStill() const {
    if (stopped_) return true;
    const Reading ag = Read(*world_, navweb::CrowdId(world_->crowd()), crowdIndex_);
    return ag.targetState == navweb::kTargetNone && ag.desiredSpeed == 0;
}

void NavAgent::AfterStep() {
    if (crowdIndex_ < 0) return;
    const int mesh = navweb::CrowdId(world_->crowd());
    Reading ag = Read(*world_, mesh, crowdIndex_);
    if (ag.state == navweb::kStateInvalid) {
        // Its floor was cut away under it (an obstacle switched on where it stands).
        Relocate(ag.npos + Vec3{0, baseOffset, 0});
        return;
    }
    if (stopped_) {
        // Others steer around a stopped agent but the crowd's collision pass would still push it.
        if (Vec3::Distance(ag.npos, held_) > 0)
            nav_agent_move_to(mesh, crowdIndex_, held_.x, held_.y, held_.z);
        nav_agent_halt(mesh, crowdIndex_);
    }
    if (!hasDestination_ || arrived_) return;
    if (ag.targetState == navweb::kTargetValid)
        pathReady_ = true;
    else if (ag.targetState == navweb::kTargetFailed)
        pathReady_ = false;
    if (pathReady_ && ag.targetState == navweb::kTargetValid && !stopped_) SettleArrival();
}

// The crowd only slows agents near the goal; stopping there is ours.
void NavAgent::SettleArrival() {
    const int mesh = navweb::CrowdId(world_->crowd());
    Reading ag = Read(*world_, mesh, crowdIndex_);
    // The path is never shorter than the straight line: most steps need no path search.
    const float reach = std::max(stoppingDistance_, kArrivalTolerance);
    if (Vec3::Distance(ag.npos, ag.target) > reach) return;
    float distance = PathDistance();
    if (distance > reach) return;
    endPoint_ = ag.target;
    if (distance > stoppingDistance_)
        nav_agent_move_to(mesh, crowdIndex_, ag.target.x, ag.target.y, ag.target.z);
    nav_agent_reset_move(mesh, crowdIndex_);
    nav_agent_halt(mesh, crowdIndex_);
    arrived_ = true;
}

}  // namespace platform

#endif
