#pragma once
// A person's contact handler: when its trigger starts touching another person it squeezes; touching a
// settled person of another piece also vibrates, plays the bump and, once per placement, costs a penalty.
//
// It also makes sure a walk ends. A walker that the crowd leaves standing (pressed into people in its
// way, jittering against a wall) would hold its train at the platform for good, as the walk watch waits
// for it to arrive. So a walker whose way to its seat has not shrunk by kProgress for kStallSeconds of
// game time plans its path again from where it stands; if that does not get it going either within
// another kStallSeconds, it stops steering and slides straight to its seat at kSlideSpeed, through
// whatever stands in the way. Its trigger moves with it, so the bumps on the way count as any others.

#include "platform/math/Vec3.h"
#include "platform/scene/Component.h"

namespace platform {
class Animator;
class NavAgent;
}  // namespace platform

namespace game {

class Drags;

class Agent : public platform::Component {
public:
    static constexpr int kPeopleLayer = 9;
    static constexpr float kStallSeconds = 3.0f;
    static constexpr float kProgress = 0.1f;    ///< world units
    static constexpr float kSlideSpeed = 3.0f;  ///< world units per second

    void Start() override;
    void Update() override;
    void OnContactBegan(platform::Collider& other) override;

    /// The walk is being helped along: 0 walking on its own (or not walking), 1 planned again, 2 sliding.
    int rescueStep() const { return static_cast<int>(rescue_); }

private:
    enum class Rescue { None, Replanned, Sliding };

    bool Walking() const;
    void ForgetWalk();

    Drags* parentScript = nullptr;
    platform::Animator* tempAnim = nullptr;
    platform::NavAgent* navAgent_ = nullptr;
    platform::Vec3 walkTo_{};  ///< the destination of the walk being watched
    float closest_ = 0;        ///< the least distance left seen in this walk
    float stalled_ = 0;        ///< game seconds since the distance left last shrank by kProgress
    bool watching_ = false;
    Rescue rescue_ = Rescue::None;
};

}  // namespace game
