/*
 * Packs a move or turn into a TweenRecord and hands it to the scene's TweenSystem. Start values
 * are read from the transform when the tween is made, so later changes to the transform do not
 * alter them. A Tween locks its record on each use, so calls on one whose record is gone do
 * nothing.
 */
#include "platform/tween/Tween.h"

#include <tweeny/tweeny.h>

#include <algorithm>

#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "platform/tween/TweenSystem.h"

namespace platform {

float EaseProgress(Ease ease, float p) {
    using E = tweeny::easing;
    // Only the input is clamped. The Back curves overshoot, so results can leave 0..1: BackOut at
    // p = 0.5 gives about 1.09.
    p = std::clamp(p, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Linear:
            return E::linear.run(p, 0.0f, 1.0f);
        case Ease::QuadraticIn:
            return E::quadraticIn.run(p, 0.0f, 1.0f);
        case Ease::QuadraticOut:
            return E::quadraticOut.run(p, 0.0f, 1.0f);
        case Ease::QuadraticInOut:
            return E::quadraticInOut.run(p, 0.0f, 1.0f);
        case Ease::CubicIn:
            return E::cubicIn.run(p, 0.0f, 1.0f);
        case Ease::CubicOut:
            return E::cubicOut.run(p, 0.0f, 1.0f);
        case Ease::CubicInOut:
            return E::cubicInOut.run(p, 0.0f, 1.0f);
        case Ease::SinusoidalIn:
            return E::sinusoidalIn.run(p, 0.0f, 1.0f);
        case Ease::SinusoidalOut:
            return E::sinusoidalOut.run(p, 0.0f, 1.0f);
        case Ease::SinusoidalInOut:
            return E::sinusoidalInOut.run(p, 0.0f, 1.0f);
        case Ease::BackIn:
            return E::backIn.run(p, 0.0f, 1.0f);
        case Ease::BackOut:
            return E::backOut.run(p, 0.0f, 1.0f);
        case Ease::BackInOut:
            return E::backInOut.run(p, 0.0f, 1.0f);
    }
    // Reached only by an Ease value without a case above, which then runs linearly.
    return p;
}

Tween Tween::Start(Transform& transform, TweenRecord record) {
    Object& o = transform.gameObject();
    record.object = &o;
    record.objectId = o.id();
    // A negative length becomes 0, so -0.5 seconds is stored as 0.
    record.seconds = std::max(0.0, record.seconds);
    return Tween(TweenSystem::Of(o.scene()).Start(std::move(record)));
}

Tween Tween::Move(Transform& transform, Vec3 target, float seconds, Ease ease) {
    TweenRecord r;
    r.channel = TweenRecord::Channel::Position;
    r.fromPosition = transform.position();
    r.toPosition = target;
    r.seconds = seconds;
    r.ease = ease;
    return Start(transform, std::move(r));
}

Tween Tween::Move(Object& object, Vec3 target, float seconds, Ease ease) {
    return Move(object.transform(), target, seconds, ease);
}

Tween Tween::MoveLocal(Transform& transform, Vec3 target, float seconds, Ease ease) {
    TweenRecord r;
    r.channel = TweenRecord::Channel::Position;
    // Both ends are in the parent's space here; Move leaves this flag alone and starts from
    // position().
    r.local = true;
    r.fromPosition = transform.localPosition();
    r.toPosition = target;
    r.seconds = seconds;
    r.ease = ease;
    return Start(transform, std::move(r));
}

Tween Tween::Rotate(Transform& transform, Quat target, float seconds, Ease ease) {
    TweenRecord r;
    r.channel = TweenRecord::Channel::Rotation;
    r.fromRotation = transform.rotation();
    r.toRotation = target.Normalized();
    r.seconds = seconds;
    r.ease = ease;
    return Start(transform, std::move(r));
}

Tween Tween::Rotate(Transform& transform, Vec3 degrees, float seconds, Ease ease) {
    // A quaternion holds an orientation, not a count of turns: 370 degrees about one axis ends
    // where 10 does.
    return Rotate(transform, Quat::Euler(degrees), seconds, ease);
}

Tween Tween::Rotate(Object& object, Vec3 degrees, float seconds, Ease ease) {
    return Rotate(object.transform(), degrees, seconds, ease);
}

Tween& Tween::OnComplete(std::function<void()> done) {
    // Replaces any earlier callback. Once the tween is over, `done` is dropped rather than run.
    if (auto r = record_.lock(); r && !r->over) r->onComplete = std::move(done);
    return *this;
}

void Tween::Kill() {
    // Only marks the record; onComplete is not called here and the transform stays where it is.
    if (auto r = record_.lock()) r->over = true;
}

bool Tween::IsActive() const {
    // A record may outlive its tween, so the flag is checked too.
    auto r = record_.lock();
    return r && !r->over;
}

}  // namespace platform
