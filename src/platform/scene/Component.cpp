/*
 * Passes a component's requests on to its object and that object's scene, which own the transform,
 * clock, input and routine scheduler. The accessors dereference object_, so they work only once
 * the component is attached, not in its constructor. Named messages stay in a table of the
 * component's own.
 */
#include "platform/scene/Component.h"

#include "platform/log/Log.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"

namespace platform {

Component::~Component() = default;

Transform& Component::transform() const { return object_->transform(); }
Scene& Component::scene() const { return object_->scene(); }
const Time& Component::time() const { return object_->scene().time(); }
Input& Component::input() const { return object_->scene().input(); }

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // Before attachment only the flag is stored; the Sync made on attaching reads it then.
    if (object_) object_->scene().Sync(*this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && object_ && object_->activeInHierarchy(); }

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!object_ || !object_->activeInHierarchy() || destroyed_) {
        Log::Warn("routine not started: '{}' is inactive", object_ ? object_->name : std::string("?"));
        // The routine is created suspended, so a refused one is destroyed without running any of
        // its body, and awaiting the empty handle continues at once.
        return {};
    }
    return object_->scene().routines().Start(this, std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& handle) {
    if (handle.state() && handle.state()->owner == this) object_->scene().routines().Stop(handle);
}

void Component::StopAllRoutines() { object_->scene().routines().StopAll(this); }

void Component::BindMessage(std::string name, std::function<void()> operation) {
    if (!messages_) messages_ = std::make_unique<std::map<std::string, std::function<void()>, std::less<>>>();
    (*messages_)[std::move(name)] = std::move(operation);
}

bool Component::HandleMessage(std::string_view name) {
    if (!messages_) return false;
    auto it = messages_->find(name);
    if (it == messages_->end()) return false;
    it->second();
    return true;
}

}  // namespace platform
