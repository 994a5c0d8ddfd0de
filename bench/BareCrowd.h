#pragma once
// A DetourCrowd of its own beside the game's, for the benchmarks that weigh what the game costs on top
// of moving its people: the same agents on the world's own mesh, asked for the crowd work the game asks.

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>

#include <algorithm>
#include <vector>

#include "platform/math/Vec3.h"
#include "platform/nav/CrowdAvoidance.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavWorld.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"

namespace bench {

// Under way to a seat: the game stops a person (isStopped) once it is within its stopping distance.
inline bool Walking(const platform::NavAgent& agent) {
    return agent.isOnNavMesh() && !agent.isStopped() && (agent.pathPending() || agent.hasPath()) &&
           agent.remainingDistance() > agent.stoppingDistance();
}

inline std::vector<platform::NavAgent*> PeopleOnTheMesh(platform::Scene& scene) {
    std::vector<platform::NavAgent*> out;
    for (platform::NavAgent* a : scene.FindObjectsOfType<platform::NavAgent>())
        if (a->isOnNavMesh()) out.push_back(a);
    return out;
}

// A DetourCrowd of its own over the world's mesh, its agents set up as the game sets up its people:
// the same sizes, speeds, steering flags and avoidance sampling, standing where they stand and heading
// where they head. `Steering::AsTheGame` asks the crowd for the work the game asks of it: a person with
// somewhere to go is steered around the others, one standing still (no target, or arrived) only keeps
// its corridor tidy, and an agent that reaches its target stops there, as the game stops its people.
// `Steering::Everyone` steers every agent all the time, standing or not: more work than the game asks
// for, kept beside it to show what the game saves by not steering people who stand.
class BareCrowd {
public:
    enum class Steering { AsTheGame, Everyone };

    BareCrowd(const platform::NavWorld& world, const std::vector<platform::NavAgent*>& people,
              Steering steering)
        : steering_(steering) {
        const platform::NavSettings& s = world.settings();
        crowd_ = dtAllocCrowd();
        crowd_->init(std::max(1, static_cast<int>(people.size())), s.maxAgentRadius,
                     const_cast<dtNavMesh*>(world.navMesh()));
        // The game's avoidance sampling and look-ahead, as NavWorld sets its own crowd's.
        const dtObstacleAvoidanceParams avoidance =
            platform::CrowdAvoidance(s.avoidance, *crowd_->getObstacleAvoidanceParams(0));
        crowd_->setObstacleAvoidanceParams(0, &avoidance);
        for (platform::NavAgent* a : people) Add(*a);
    }
    ~BareCrowd() { dtFreeCrowd(crowd_); }
    BareCrowd(const BareCrowd&) = delete;
    BareCrowd& operator=(const BareCrowd&) = delete;

    void Update(float seconds) {
        crowd_->update(seconds, nullptr);
        if (steering_ == Steering::AsTheGame) StopWhoArrived();
    }
    int agents() const { return crowd_->getAgentCount(); }

private:
    static constexpr unsigned char kKeepCorridor = DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    static constexpr unsigned char kSteer =
        kKeepCorridor | DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;

    struct Walker {
        int index;
        float reach;  // how near its target it stops
    };

    void Add(const platform::NavAgent& a) {
        const bool walking = Walking(a);
        dtCrowdAgentParams p{};
        p.radius = a.isStopped() && a.yieldWhenStopped
                       ? std::min(a.radius(), platform::NavAgent::kYieldRadius)
                       : a.radius();
        p.height = a.height();
        p.maxAcceleration = a.acceleration();
        p.maxSpeed = a.isStopped() ? 0.0f : a.speed();
        p.collisionQueryRange = std::max(p.radius * 12.0f, 2.0f);
        p.pathOptimizationRange = std::max(p.radius * 30.0f, 6.0f);
        p.separationWeight = 2.0f;
        p.updateFlags = walking || steering_ == Steering::Everyone ? kSteer : kKeepCorridor;
        platform::Vec3 at = a.transform().position() - platform::Vec3{0, a.baseOffset, 0};
        const float pos[3] = {at.x, at.y, at.z};
        int index = crowd_->addAgent(pos, &p);
        if (index < 0 || !walking) return;
        platform::Vec3 to = a.destination();
        const float target[3] = {to.x, to.y, to.z};
        const float reach[3] = {2, 2, 2};
        float nearest[3];
        dtPolyRef polygon = 0;
        crowd_->getNavMeshQuery()->findNearestPoly(target, reach, crowd_->getFilter(0), &polygon, nearest);
        if (!polygon) return;
        crowd_->requestMoveTarget(index, polygon, nearest);
        walkers_.push_back({index, std::max(a.stoppingDistance(), platform::NavAgent::kArrivalTolerance)});
    }

    // The game stops a person whose path ends within its reach, and steers it no more.
    void StopWhoArrived() {
        std::erase_if(walkers_, [this](const Walker& w) {
            const dtCrowdAgent* ag = crowd_->getAgent(w.index);
            // Only the path's end left ahead, and within reach of it.
            if (ag->targetState != DT_CROWDAGENT_TARGET_VALID || ag->ncorners != 1) return false;
            if (!(ag->cornerFlags[0] & DT_STRAIGHTPATH_END)) return false;
            if (dtVdist(ag->npos, ag->cornerVerts) > w.reach) return false;
            crowd_->resetMoveTarget(w.index);
            dtCrowdAgentParams p = ag->params;
            p.maxSpeed = 0;
            p.updateFlags = kKeepCorridor;
            crowd_->updateAgentParameters(w.index, &p);
            return true;
        });
    }

    Steering steering_;
    dtCrowd* crowd_ = nullptr;
    std::vector<Walker> walkers_;
};

}  // namespace bench
