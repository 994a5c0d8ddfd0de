#pragma once
// Named virtual axes (the on-screen joystick's "Horizontal" and "Vertical"): a component registers an
// axis, sets its value while it owns it and unregisters it when it goes; readers read by name.

#include <map>
#include <string>
#include <string_view>

namespace platform {

class AxisRegistry {
public:
    /// False (and the axis left as it is) when the name is already registered.
    bool Register(std::string_view name);
    void Unregister(std::string_view name);
    bool IsRegistered(std::string_view name) const { return axes_.find(name) != axes_.end(); }
    /// Ignored for an axis that is not registered.
    void Set(std::string_view name, float value);
    /// The axis value; 0 when not registered.
    float Get(std::string_view name) const;

private:
    std::map<std::string, float, std::less<>> axes_;
};

}  // namespace platform
