#pragma once
// A list of listeners that a control calls when something happens (a click, a new value). Listeners
// run in the order they were added; a listener added or removed while the event runs takes effect from
// the next call, because the call walks a copy. Main thread only.

#include <functional>
#include <utility>
#include <vector>

namespace platform {

template <typename... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    /// Returns a handle for RemoveListener; handles are never 0.
    int AddListener(Listener listener) {
        listeners_.push_back({++lastHandle_, std::move(listener)});
        return lastHandle_;
    }
    void RemoveListener(int handle) {
        std::erase_if(listeners_, [handle](const Entry& e) { return e.handle == handle; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    int listenerCount() const { return static_cast<int>(listeners_.size()); }

    void Invoke(Args... args) const {
        auto copy = listeners_;
        for (auto& e : copy) e.listener(args...);
    }

private:
    struct Entry {
        int handle;
        Listener listener;
    };
    std::vector<Entry> listeners_;
    int lastHandle_ = 0;
};

}  // namespace platform
