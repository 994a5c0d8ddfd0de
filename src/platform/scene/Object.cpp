#include "platform/scene/Object.h"

#include "platform/scene/Scene.h"

namespace platform {

Object::Object(Scene& scene, std::string n, unsigned long long id)
    : name(std::move(n)), scene_(scene), id_(id), transform_(*this) {}

Object::~Object() = default;

void Object::SetActive(bool on) {
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    scene_.ActivationChanged(*this);
}

void Object::Attach(std::unique_ptr<Component> c, unsigned steps) {
    c->object_ = this;
    c->steps_ = steps;
    Component& ref = *c;
    components_.push_back(std::move(c));
    ForgetLookups();
    scene_.IndexAdded(ref);  // before it wakes: its Awake may look for its own kind
    scene_.Sync(ref);
}

bool Object::SendMessage(std::string_view message) {
    bool handled = false;
    // Index walk: an operation may add components to this object.
    for (size_t i = 0; i < components_.size(); ++i)
        if (!components_[i]->destroyed_) handled |= components_[i]->HandleMessage(message);
    return handled;
}

}  // namespace platform
