#pragma once
// The social-network SDK as the game uses it: start it, learn whether it started, report that the app
// was activated, and be told when the SDK's own screens hide or show the game. Main thread only; the
// callbacks run on the main thread.

#include <functional>

namespace platform {

class SocialSdk {
public:
    virtual ~SocialSdk() = default;
    virtual bool IsInitialized() const = 0;
    /// Starts the SDK; `completed` runs once it has (or has failed: ask IsInitialized). `hideGame` runs
    /// with false when the SDK's screens cover the game and true when the game shows again.
    virtual void Init(std::function<void()> completed, std::function<void(bool isGameShown)> hideGame) = 0;
    virtual void ActivateApp() = 0;
};

}  // namespace platform
