/*
 * Values sit in a map whose transparent comparator lets lookups take a string_view without
 * building a string; only Register inserts, so a Set after Unregister changes nothing.
 */
#include "platform/input/AxisRegistry.h"

namespace platform {

bool AxisRegistry::Register(std::string_view name) { return axes_.emplace(std::string(name), 0.0f).second; }

void AxisRegistry::Unregister(std::string_view name) {
    if (auto it = axes_.find(name); it != axes_.end()) axes_.erase(it);
}

void AxisRegistry::Set(std::string_view name, float value) {
    if (auto it = axes_.find(name); it != axes_.end()) it->second = value;
}

float AxisRegistry::Get(std::string_view name) const {
    auto it = axes_.find(name);
    return it == axes_.end() ? 0.0f : it->second;
}

}  // namespace platform
