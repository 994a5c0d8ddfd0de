#pragma once
// The scene's collision world (Bullet, collision only: no bodies fall or bounce). It holds the enabled
// colliders of active objects, answers ray and sphere casts, picks the object under the pointer and
// reports trigger contacts.
//
// Layer masks are 32 bits, bit n standing for layer n; kAllLayers (-1) sees every layer, and -513 every
// layer but 9. Casts see trigger colliders too, unless asked not to.
//
// A cast reports the collider it first enters: a collider that the ray starts inside, or that the
// sphere already overlaps where it starts, is passed over, so a cast from inside a shape finds what lies
// beyond it (a ghost hovering inside its own piece's box still sees the seats below it).
//
// Colliders' poses follow their transforms: before every cast and after every fixed step the world
// takes the poses of the colliders whose transform (or an ancestor) changed since the last sync.
//
// Frame hooks: after each fixed step, contacts; in the pointer phase, picking (see PointerPicker and
// ContactTracker). A contact that began goes to every component of both objects (enabled or not, as
// pointer events do), the older collider's object first, each hearing the other collider. Handlers may
// move, switch off or destroy colliders; a pair whose collider left before its turn is not reported.
// Main thread only.

#include <memory>
#include <optional>
#include <vector>

#include "platform/math/Ray.h"
#include "platform/physics/ContactTracker.h"
#include "platform/physics/PointerPicker.h"
#include "platform/physics/RaycastHit.h"
#include "platform/scene/System.h"

class btBroadphaseInterface;
class btCollisionConfiguration;
class btCollisionDispatcher;
class btCollisionObject;
class btCollisionWorld;
class btSphereShape;
struct btOverlapFilterCallback;

namespace platform {

class Collider;
class Scene;

class PhysicsWorld : public System {
public:
    static constexpr int kAllLayers = -1;
    static constexpr int kIgnoreRaycastLayer = 2;  ///< pointer picking never sees this layer
    /// Casts reach at most this far, world units, whatever longer distance they ask for.
    static constexpr float kMaxCastDistance = 1e5f;

    enum class Triggers { Hit, Ignore };

    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// The scene's world, made on first use. The first collider to be enabled makes it; the app also
    /// asks for it at boot, before the frame loop, so its pointer phase runs before the interface's.
    static PhysicsWorld& Of(Scene& scene);

    /// The nearest collider along the ray within maxDistance (world units, [Limit: >= 0]) on a layer in
    /// layerMask; nullopt when there is none, when the direction is zero or maxDistance is not positive.
    /// The direction need not be unit length.
    std::optional<RaycastHit> Raycast(Vec3 origin, Vec3 direction, float maxDistance = kMaxCastDistance,
                                      int layerMask = kAllLayers, Triggers triggers = Triggers::Hit);
    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = kMaxCastDistance,
                                      int layerMask = kAllLayers, Triggers triggers = Triggers::Hit);
    /// The first collider that a sphere of `radius` (world units, [Limit: > 0]) meets when swept from
    /// origin along direction for up to maxDistance; nullopt as for Raycast, and also for radius <= 0.
    std::optional<RaycastHit> SphereCast(Vec3 origin, float radius, Vec3 direction,
                                         float maxDistance = kMaxCastDistance, int layerMask = kAllLayers,
                                         Triggers triggers = Triggers::Hit);
    std::optional<RaycastHit> SphereCast(const Ray& ray, float radius, float maxDistance = kMaxCastDistance,
                                         int layerMask = kAllLayers, Triggers triggers = Triggers::Hit) {
        return SphereCast(ray.origin, radius, ray.direction, maxDistance, layerMask, triggers);
    }

    /// Trigger contacts between colliders on these two layers (0..31) are no longer tracked or reported,
    /// as though the pair could not touch; casts and picking are not affected.
    void IgnoreContacts(int layerA, int layerB);

    /// Takes the poses of the colliders that moved; casts and fixed steps call it themselves. Costs
    /// nothing while no collider's transform (or an ancestor of it) has changed.
    void SyncTransforms();
    int colliderCount() const { return static_cast<int>(colliders_.size()); }
    /// Whether the layer is in the mask (false for a layer outside 0..31).
    static bool InMask(int layer, int layerMask);

    // Frame hooks.
    void AfterFixedStep() override;
    void PointerEvents() override;
    void OnObjectDestroyed(Object& object) override;

private:
    friend class Collider;

    void Add(Collider& c);
    void Remove(Collider& c);
    void Refilter(Collider& c);
    void Sync(bool admissions);
    bool Pose(Collider& c);  // false when nothing changed
    void Report(const ContactTracker::Contact& contact);
    /// The world objects that a sphere at `origin` already lies inside, among those the filter admits.
    std::vector<const btCollisionObject*> Enclosing(Vec3 origin, float radius, int layerMask,
                                                    Triggers triggers);

    Scene& scene_;
    std::unique_ptr<btCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btOverlapFilterCallback> pairFilter_;  // outlives the world that calls it
    std::unique_ptr<btCollisionWorld> world_;
    std::unique_ptr<btSphereShape> sphere_;     // the cast and probe shape, resized per query
    std::unique_ptr<btCollisionObject> probe_;  // not in the world; finds what a cast starts in
    std::vector<Collider*> colliders_;
    ContactTracker contacts_;
    unsigned long long contactPass_ = 1;  ///< the next contact pass; colliders posed now are tested in it
    unsigned long long syncedAt_ = 0;     ///< Transform::LatestWatchedStamp() at the last sync
    bool unsynced_ = true;                ///< a collider's shape or centre changed since then
    bool boundsChanged_ = true;  ///< a broad-phase box changed, came or went since the last contact pass
    PointerPicker picker_;
};

}  // namespace platform
