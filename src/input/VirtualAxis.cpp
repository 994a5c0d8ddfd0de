/*
 * Keeps a value locally and mirrors it into a shared registry while the name is held.
 */
#include "input/VirtualAxis.h"

#include "platform/input/AxisRegistry.h"

namespace game {

VirtualAxis::VirtualAxis(platform::AxisRegistry& registry, std::string name)
    : registry_(registry), name_(std::move(name)) {}

// Uses the registry by reference, so the registry must outlive a registered axis.
VirtualAxis::~VirtualAxis() { Unregister(); }

bool VirtualAxis::Register() {
    if (registered_) return true;
    registered_ = registry_.Register(name_);
    // Publishes the value last set, even one set while unregistered.
    if (registered_) registry_.Set(name_, value_);
    return registered_;
}

void VirtualAxis::Unregister() {
    if (!registered_) return;
    registry_.Unregister(name_);
    registered_ = false;
}

void VirtualAxis::Update(float value) {
    value_ = value;
    if (registered_) registry_.Set(name_, value);
}

}  // namespace game
