/*
 * Runs the completion callback inside Init on success and failure alike, so callers learn the
 * outcome from IsInitialized.
 */
#include "platform/sdk/LocalSocialSdk.h"

#include "platform/log/Log.h"

namespace platform {

void LocalSocialSdk::Init(std::function<void()> completed, std::function<void(bool)> hideGame) {
    hideGame_ = std::move(hideGame);
    initialized_ = !startFails_;
    Log::Info("social SDK (local): {}", initialized_ ? "started" : "could not start");
    if (completed) completed();
}

void LocalSocialSdk::ActivateApp() {
    ++activations_;
    Log::Info("social SDK (local): app activation reported");
}

void LocalSocialSdk::ShowOwnScreen(bool covering) {
    // The callback is told whether the game is shown, the opposite of covering.
    if (hideGame_) hideGame_(!covering);
}

}  // namespace platform
