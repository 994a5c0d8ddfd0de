#pragma once
// Tweens: move or turn an object to a target over a duration, eased with tweeny's curves.
//
//   Tween::Move(piece, slotPosition, 1.0f);                 // world position, quadratic out
//   Tween::Rotate(person, Vec3{0, 0, 0}, 0.25f).OnComplete([] { ... });
//
// Contract:
// - Tweens run on game time (scaled; frozen at time scale 0) and advance in phase 6 of the frame, after
//   the animators (TweenSystem). A tween started before phase 6 takes its first step in that frame.
// - The start value is the object's value when the tween is made. The last step writes the target
//   itself, so a tween lands exactly on it (for a world target under a parent: through the parent's
//   transform, within float rounding); then OnComplete runs once. A duration of 0 lands at the next step.
// - One tween per channel and object: a new Move or MoveLocal on an object replaces (kills) the move
//   running on it, a new Rotate the rotation running on it. A killed tween never calls OnComplete.
// - A tween does not run while its object is inactive in the hierarchy and goes on where it stopped when
//   the object is active again. It stops (without OnComplete) when its object is destroyed.
// Main thread only.

#include <functional>
#include <memory>

#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"

namespace platform {

class Object;
class Transform;
struct TweenRecord;

enum class Ease {
    Linear,
    QuadraticIn,
    QuadraticOut,
    QuadraticInOut,
    CubicIn,
    CubicOut,
    CubicInOut,
    SinusoidalIn,
    SinusoidalOut,
    SinusoidalInOut,
    BackIn,
    BackOut,
    BackInOut,  ///< overshoot a little past the ends
};

/// The eased fraction of the way at `progress` (both 0 to 1; back curves leave that range in between).
float EaseProgress(Ease ease, float progress);

/// A handle on a started tween. Copies refer to the same tween; a handle outliving its tween (or its
/// scene) is harmless.
class Tween {
public:
    Tween() = default;

    /// Moves the world position to `target` over `seconds` [Limit: >= 0].
    static Tween Move(Transform& transform, Vec3 target, float seconds, Ease ease = Ease::QuadraticOut);
    static Tween Move(Object& object, Vec3 target, float seconds, Ease ease = Ease::QuadraticOut);
    /// Moves the local position (relative to the parent) to `target`.
    static Tween MoveLocal(Transform& transform, Vec3 target, float seconds, Ease ease = Ease::QuadraticOut);
    /// Turns the world rotation to `target` the shortest way.
    static Tween Rotate(Transform& transform, Quat target, float seconds, Ease ease = Ease::QuadraticOut);
    /// Turns the world rotation to the Euler angles `degrees` (z, then x, then y) the shortest way.
    static Tween Rotate(Transform& transform, Vec3 degrees, float seconds, Ease ease = Ease::QuadraticOut);
    static Tween Rotate(Object& object, Vec3 degrees, float seconds, Ease ease = Ease::QuadraticOut);

    /// Runs `done` once, right after the tween has written its target.
    Tween& OnComplete(std::function<void()> done);
    /// Stops the tween where it is; OnComplete does not run.
    void Kill();
    /// Started and neither finished, killed nor stopped by its object's destruction.
    bool IsActive() const;

private:
    explicit Tween(std::weak_ptr<TweenRecord> record) : record_(std::move(record)) {}
    static Tween Start(Transform& transform, TweenRecord record);

    std::weak_ptr<TweenRecord> record_;
};

}  // namespace platform
