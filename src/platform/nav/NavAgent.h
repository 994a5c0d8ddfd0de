#pragma once
// A walker on the navigation mesh, moved by the scene's NavWorld crowd (DetourCrowd): it plans a path
// to its destination, steers around other agents and obstacles, and writes its position to its object
// every frame. Units: world units, seconds.
//
// Switching the agent off (the component or its object) takes it out of the crowd and forgets its
// destination; switching it on puts it back at its object's position, put onto the mesh. Moving the
// object by hand while the agent is on moves the agent there too (the destination is kept and planned
// again). Arrival: once the path's end is within max(stoppingDistance, kArrivalTolerance), the agent
// stops there with zero velocity; with a stopping distance below the tolerance it is set exactly on the
// end, so remainingDistance reads 0. Needs a NavWorld on the scene; without one it stays off the mesh
// (logged once). Main thread only.

#include <vector>

#include "platform/math/Vec3.h"
#include "platform/scene/Component.h"

struct dtCrowdAgent;
struct dtCrowdAgentParams;

namespace platform {

class NavWorld;

class NavAgent : public Component {
public:
    static constexpr float kArrivalTolerance = 0.05f;  ///< world units

    // Movement settings; changes apply at once, also mid-walk.
    float speed() const { return speed_; }
    void SetSpeed(float unitsPerSecond);  ///< [Limit: >= 0] default 3.5
    float acceleration() const { return acceleration_; }
    void SetAcceleration(float unitsPerSecondSquared);  ///< [Limit: >= 0] default 8
    float stoppingDistance() const { return stoppingDistance_; }
    void SetStoppingDistance(float units);  ///< [Limit: >= 0] default 0
    float radius() const { return radius_; }
    void SetRadius(float units);  ///< [Limit: 0.01 .. NavSettings::maxAgentRadius] default 0.15
    float height() const { return height_; }
    void SetHeight(float units);  ///< [Limit: > 0] default 1.6
    /// Height of the object's origin above the mesh surface. Default 0.
    float baseOffset = 0;
    /// A stopped agent lets moving ones squeeze past: the crowd sees it as a thin post of
    /// kYieldRadius instead of its full radius (seated people in a packed train; the squeeze is felt
    /// through the people's own trigger contacts, not by the crowd).
    bool yieldWhenStopped = false;
    static constexpr float kYieldRadius = 0.05f;

    /// A stopped agent keeps its path but stands still: zero velocity, and other agents cannot push it.
    bool isStopped() const { return stopped_; }
    void SetStopped(bool stopped);

    /// Plans a path to the point of the mesh nearest to `target` (within NavWorld::kSnapReach). The path
    /// is computed in the next crowd step (pathPending until then). False, with the previous destination
    /// kept, when the agent is off the mesh or no floor is near `target`.
    bool SetDestination(Vec3 target);
    /// The destination as put onto the mesh; the agent's own position when it has none.
    Vec3 destination() const;
    /// Forgets the destination; the agent slows to a stop.
    void ResetPath();
    /// Puts the agent at `position` (onto the mesh) and forgets its destination. False when no floor is
    /// near; the agent is then unchanged.
    bool Warp(Vec3 position);

    /// True from SetDestination until the crowd has computed the path (at least until the next crowd
    /// step; throughout a pause), and while a path cut by an obstacle is planned again.
    bool pathPending() const;
    /// A path to the current destination has been computed (still true after arrival, until
    /// ResetPath, Warp, a new destination, a failed plan or switching off).
    bool hasPath() const { return pathReady_; }
    /// Distance along the path to its end. Before the path is known (or when planning failed) the
    /// straight distance to the destination; 0 with no destination or off the mesh. Never infinite.
    float remainingDistance() const;
    /// World units per second; zero when stopped, arrived or off the mesh.
    Vec3 velocity() const;
    /// In the crowd and standing on a polygon of the mesh.
    bool isOnNavMesh() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavWorld;

    // Called by NavWorld.
    bool Place(Vec3 objectPosition);
    /// The backend's part of Place: a crowd slot at this point of the mesh; false when the crowd is full.
    bool JoinCrowd(Vec3 onMesh);
    void Unplace();
    void ForgetPath();
    void BeforeStep(bool meshChanged);
    void HoldIfStopped();
    void AfterStep();
    void WriteTransform();

    bool RequestMove();
    /// What the agent asks of its crowd slot, worked out the same way on every backend; each backend's
    /// Params() only hands it on in its crowd's form.
    struct CrowdParams {
        float radius = 0, height = 0, maxAcceleration = 0, maxSpeed = 0;
        float collisionQueryRange = 0, pathOptimizationRange = 0, separationWeight = 0;
        unsigned updateFlags = 0;
    };
    /// The crowd's update flags, by Detour's values (DT_CROWD_ANTICIPATE_TURNS ...), which the browser's
    /// navigation module takes as they are.
    static constexpr unsigned kAnticipateTurns = 1, kObstacleAvoidance = 2, kSeparation = 4, kOptimizeVis = 8,
                              kOptimizeTopo = 16;
    CrowdParams Wanted() const;
    dtCrowdAgentParams Params() const;
    void Relocate(Vec3 objectPosition);
    bool PutBackWhereItWasPlaced(Vec3 objectPosition);
    bool StandsStill() const;
    void SteerOnlyWhenMoving();
    void ApplyParams();
    void SettleArrival();
    float PathDistance() const;
    float MeasurePathDistance() const;
    bool FartherAlongThePathThan(float distance) const;
    float StraightDistance() const;
    dtCrowdAgent* CrowdAgent() const;
    Vec3 Position() const;  ///< on the mesh

    NavWorld* world_ = nullptr;
    int crowdIndex_ = -1;  ///< -1 when not in the crowd
    float speed_ = 3.5f, acceleration_ = 8.0f, stoppingDistance_ = 0, radius_ = 0.15f, height_ = 1.6f;
    bool stopped_ = false;
    bool hasDestination_ = false;
    bool pathReady_ = false;
    bool arrived_ = false;
    Vec3 destination_{};
    Vec3 endPoint_{};     ///< where the path ended on arrival (short of the destination when partial)
    Vec3 lastWritten_{};  ///< object position after our last write, to notice moves by others
    Vec3 held_{};         ///< position of a stopped agent before a crowd step
    // The last placement: from which object position, onto which point and polygon, on which mesh.
    Vec3 placedFrom_{};
    float placedAt_[3] = {};
    unsigned placedPolygon_ = 0;
    unsigned long long placedMeshVersion_ = 0;
    bool steering_ = true;  ///< the crowd samples avoidance and steers for this agent
    // The last distance measured along the path, and what it was measured from: the measure depends on
    // nothing else, so while these hold it is the same number.
    struct PathMeasure {
        float distance = 0;
        unsigned long long meshVersion = 0;
        float from[3] = {}, to[3] = {};
        std::vector<unsigned> path;
        bool valid = false;
    };
    mutable PathMeasure pathMeasure_;
    unsigned long long placeTriedStamp_ = 0;
    bool warnedNoWorld_ = false;
    bool warnedOffMesh_ = false;
};

}  // namespace platform
