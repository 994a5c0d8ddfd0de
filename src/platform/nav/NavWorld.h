#pragma once
// The navigation system of a scene: the tiled mesh built from the NavWalkable floors, the box
// obstacles (NavObstacle) cut out of it, and the crowd that moves the NavAgents over it.
//
// Each frame, in the animation phase (after Update and the routines):
//   1 obstacles switched on, off or moved since the last frame are cut out or put back, and the
//     touched tiles rebuilt, so agents steer around them in this very frame;
//   2 agents whose objects were moved by something else follow them; paths cut by step 1 are planned
//     again;
//   3 the crowd steps by the scaled frame time (not at all at time scale 0; a long frame is split into
//     steps of at most 0.05 s), then arrivals are settled;
//   4 each agent's position is written to its object (world position; y on the mesh plus baseOffset;
//     the mesh lies up to NavSettings::cellHeight above a floor's top).
//
// The mesh is built by Build(), which the content calls once the scene is assembled, or else on first
// use (the first frame, or the first query or destination). Add the NavWorld to the scene before any
// NavAgent or NavObstacle is switched on: they look for it when they are. Main thread only.

#include <memory>
#include <optional>
#include <vector>

#include "platform/math/Vec3.h"
#include "platform/nav/NavSettings.h"
#include "platform/scene/System.h"

class dtCrowd;
class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace platform {

class NavAgent;
class NavObstacle;
class NavTileMesh;
class Scene;

class NavWorld : public System {
public:
    /// Horizontal and vertical reach when a point is put onto the mesh (an agent switched on or moved,
    /// a destination). Farther than this from every floor, a point is off the mesh.
    static constexpr float kSnapReach = 2.0f;
    static constexpr int kQueryNodes = 2048;  ///< the crowd's path search nodes
    static constexpr float kMaxCrowdStep =
        0.05f;  ///< seconds; longer frames are split so fast agents keep to corners

    explicit NavWorld(Scene& scene, NavSettings settings = {});
    ~NavWorld() override;
    NavWorld(const NavWorld&) = delete;
    NavWorld& operator=(const NavWorld&) = delete;

    /// (Re)builds the mesh from every NavWalkable of an active object, then cuts out the obstacles
    /// that are on and puts every agent that is on at its object's position. Paths are dropped.
    /// False (logged once) when there is no walkable floor; agents are then off the mesh.
    bool Build();
    bool IsBuilt() const { return built_; }

    /// The point of the mesh nearest to `point` within `maxDistance`; nullopt when none (or no mesh).
    std::optional<Vec3> SamplePosition(Vec3 point, float maxDistance);
    /// The way an agent standing at `from` would be sent to `to` over the mesh as it is cut now: the
    /// corners of the straightened path, `from` and `to` snapped onto the mesh first and last (at most
    /// kMaxPathCorners). Empty when either end is off the mesh or no path joins them; when `to` cannot
    /// be reached it ends at the nearest point that can, as an agent's walk would.
    std::vector<Vec3> FindPath(Vec3 from, Vec3 to);
    static constexpr int kMaxPathCorners = 64;

    const NavSettings& settings() const { return settings_; }
    int agentsOnMesh() const;      ///< agents placed in the crowd
    int carvingObstacles() const;  ///< obstacles currently cut out of the mesh
    /// Times an agent was added to the crowd: switched on, warped, moved by hand, the mesh rebuilt. An
    /// object written back every frame to the spot it stands on (a person held in place) adds nothing.
    long long crowdAdditions() const { return crowdAdditions_; }
    int tileCount() const;  ///< tiles of the mesh grid; 0 before a build
    /// The mesh the crowd walks on, for tools that run Detour beside the world (read only; its tiles
    /// change as obstacles are cut). nullptr before a build.
    const dtNavMesh* navMesh() const;

    void Animate() override;

private:
    friend class NavAgent;
    friend class NavObstacle;

    void Register(NavAgent& agent);
    void Unregister(NavAgent& agent);
    void Register(NavObstacle& obstacle);
    void Unregister(NavObstacle& obstacle);
    void AdoptLateComponents();

    /// Builds on first use; false when there is no mesh.
    bool EnsureBuilt();
    /// Cuts out obstacles switched on and puts back those switched off, now; cheap when there are none.
    void FlushObstacles();
    /// Step 1 of the frame: FlushObstacles, and obstacles that came to rest elsewhere move their cut.
    void TrackObstacles();
    void WarnCrowdFull();
    void StepCrowd(float seconds);
    // The backend (NavWorld.cpp: Detour; NavWorld_web.cpp: the browser's navigation module).
    /// Frees the crowd and its query; the world's agents are already out of it.
    void DropCrowd();
    /// Makes the crowd on the mesh just built; false when it cannot be made.
    bool MakeCrowd();
    void UpdateCrowd(float seconds);
    /// The nearest point of the mesh within `reach` of `point` on each axis.
    std::optional<Vec3> Nearest(Vec3 point, float reach) const;
    /// Puts a point onto the mesh within kSnapReach; false when it is too far from every floor.
    bool Snap(Vec3 point, Vec3& onMesh, unsigned& polygon) const;
    /// Grows whenever tiles are built or rebuilt (polygons found before may then be gone).
    unsigned long long meshVersion() const { return meshVersion_; }
    /// Whether the crowd has a free slot below `index` (the crowd fills its lowest free slot first).
    bool HasFreeSlotBelow(int index) const;

    dtCrowd* crowd() const { return crowd_; }
    dtNavMeshQuery* query() const { return query_; }
    const dtQueryFilter* filter() const;

    Scene& scene_;
    NavSettings settings_;
    std::unique_ptr<NavTileMesh> mesh_;
    dtNavMeshQuery* query_ = nullptr;
    dtCrowd* crowd_ = nullptr;
    std::vector<NavAgent*> agents_;
    std::vector<NavObstacle*> obstacles_;
    bool built_ = false;
    bool buildTried_ = false;
    bool meshChanged_ = false;  ///< tiles were rebuilt since the agents last planned
    unsigned long long meshVersion_ = 0;
    long long crowdAdditions_ = 0;
    bool warnedCrowdFull_ = false;
    bool warnedObstaclesFull_ = false;
};

}  // namespace platform
