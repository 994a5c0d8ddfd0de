#pragma once
// The social-network SDK on a desktop: there is no network to join, so it starts at once, records what
// it is told and writes it to the log. ShowOwnScreen stands for the SDK's own screens covering and
// uncovering the game, so the hide-game callback can be seen working. Main thread only.

#include <functional>

#include "platform/sdk/SocialSdk.h"

namespace platform {

class LocalSocialSdk : public SocialSdk {
public:
    /// `startFails`: Init completes without starting (the failure path).
    explicit LocalSocialSdk(bool startFails = false) : startFails_(startFails) {}

    bool IsInitialized() const override { return initialized_; }
    void Init(std::function<void()> completed, std::function<void(bool isGameShown)> hideGame) override;
    void ActivateApp() override;

    /// The SDK's screens cover the game (false) or leave it (true): runs the hide-game callback.
    void ShowOwnScreen(bool covering);
    int activations() const { return activations_; }

private:
    bool startFails_;
    bool initialized_ = false;
    int activations_ = 0;
    std::function<void(bool)> hideGame_;
};

}  // namespace platform
