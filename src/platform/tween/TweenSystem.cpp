/*
 * Advances the running tweens once per frame and stops them when finished, replaced or orphaned.
 * Start appends a shared record. Animate walks the records and hands each live one to Step, which
 * writes an eased value, or lands on the target and runs the completion. A tween ends by its over
 * flag being set, and the flagged records are swept out afterwards.
 */
#include "platform/tween/TweenSystem.h"

#include <algorithm>

#include "platform/anim/AnimatorSystem.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"

namespace platform {

TweenSystem& TweenSystem::Of(Scene& scene) {
    if (auto* s = scene.GetSystem<TweenSystem>()) return *s;
    AnimatorSystem::Of(scene);
    return scene.AddSystem<TweenSystem>(scene);
}

// The replaced tween is only marked, not erased, because an OnComplete may call this during
// Animate's walk and erasing here would shift its indexes. Records sit behind shared pointers, so
// growth of the vector leaves Step's reference valid.
std::shared_ptr<TweenRecord> TweenSystem::Start(TweenRecord record) {
    for (auto& t : tweens_)
        if (t->object == record.object && t->objectId == record.objectId && t->channel == record.channel)
            t->over = true;
    tweens_.push_back(std::make_shared<TweenRecord>(std::move(record)));
    return tweens_.back();
}

int TweenSystem::runningCount() const {
    return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(), [](auto& t) { return !t->over; }));
}

void TweenSystem::Animate() {
    const float dt = scene_.time().deltaTime;
    // Index walk over the tweens there were at the start: an OnComplete may start tweens (appended,
    // first step next frame) or kill others (marked, skipped).
    const size_t n = tweens_.size();
    for (size_t i = 0; i < n; ++i) {
        std::shared_ptr<TweenRecord> t = tweens_[i];  // keeps it alive through its own OnComplete
        if (!t->over) Step(*t, dt);
    }
    std::erase_if(tweens_, [](auto& t) { return t->over; });
}

void TweenSystem::Step(TweenRecord& t, float seconds) {
    // The id is checked first, since the object pointer may already dangle and must not be
    // followed until the scene confirms the object.
    if (!scene_.Exists(t.objectId) || t.object->IsDestroyed()) {
        t.over = true;
        return;
    }
    if (!t.object->activeInHierarchy()) return;
    t.elapsed += seconds;
    // With seconds 0.25 and frames of 0.1, the steps write progress 0.4 and 0.8, then elapsed 0.3
    // lands. A duration of 0 fails this test at once, so nothing is divided by zero.
    if (t.elapsed < t.seconds) {
        Write(t, EaseProgress(t.ease, static_cast<float>(t.elapsed / t.seconds)));
        return;
    }
    Land(t);
    // Set before the callback, so the callback already sees this tween as ended.
    t.over = true;
    if (t.onComplete) {
        auto done = std::move(t.onComplete);
        done();
    }
}

// Each value is computed from the fixed start, not from the current one, so rounding does not
// build up and other writes to the channel are overwritten.
void TweenSystem::Write(TweenRecord& t, float eased) {
    Transform& tr = t.object->transform();
    if (t.channel == TweenRecord::Channel::Rotation)
        tr.SetRotation(Quat::Slerp(t.fromRotation, t.toRotation, eased));
    else if (t.local)
        tr.SetLocalPosition(Vec3::Lerp(t.fromPosition, t.toPosition, eased));
    else
        tr.SetPosition(Vec3::Lerp(t.fromPosition, t.toPosition, eased));
}

// The target itself, not a lerp at 1 that might round short of it.
void TweenSystem::Land(TweenRecord& t) {
    Transform& tr = t.object->transform();
    if (t.channel == TweenRecord::Channel::Rotation)
        tr.SetRotation(t.toRotation);
    else if (t.local)
        tr.SetLocalPosition(t.toPosition);
    else
        tr.SetPosition(t.toPosition);
}

void TweenSystem::OnObjectDestroyed(Object& object) {
    for (auto& t : tweens_)
        if (t->object == &object) t->over = true;
    std::erase_if(tweens_, [](auto& t) { return t->over; });
}

}  // namespace platform
