/*
 * Starts by replacing any key set earlier, even with an empty one, and logs the app id, which must
 * therefore be set before Init.
 */
#include "platform/sdk/LocalAttributionSdk.h"

#include "platform/log/Log.h"

namespace platform {

void LocalAttributionSdk::Init(const std::string& developerKey, const std::string& callbackObjectName) {
    developerKey_ = developerKey;
    callbackObject_ = callbackObjectName;
    started_ = true;
    Log::Info("attribution SDK (local): started for app \"{}\" ({} developer key, callbacks to \"{}\")",
              appId_, developerKey_.empty() ? "no" : "with a", callbackObject_);
}

}  // namespace platform
