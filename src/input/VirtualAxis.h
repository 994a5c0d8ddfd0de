#pragma once
// One named axis that a component publishes in the scene's virtual-axis registry: made once, registered
// and unregistered as its owner is switched on and off, and readable by its name while registered.
// When the name is already taken by someone else the axis stays unpublished: it keeps its own value
// but never writes over or removes the other owner's. Main thread only.

#include <string>

namespace platform {
class AxisRegistry;
}

namespace game {

class VirtualAxis {
public:
    VirtualAxis(platform::AxisRegistry& registry, std::string name);
    ~VirtualAxis();
    VirtualAxis(const VirtualAxis&) = delete;
    VirtualAxis& operator=(const VirtualAxis&) = delete;

    const std::string& name() const { return name_; }
    /// False when another owner holds the name; the axis then stays unpublished.
    bool Register();
    void Unregister();
    bool registered() const { return registered_; }

    /// Sets the value ([-1, 1] for the joystick), published at once while registered.
    void Update(float value);
    float GetValue() const { return value_; }

private:
    platform::AxisRegistry& registry_;
    std::string name_;
    float value_ = 0;
    bool registered_ = false;
};

}  // namespace game
