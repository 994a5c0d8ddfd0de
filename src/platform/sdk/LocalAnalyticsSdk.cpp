/*
 * Marks the SDK as started and logs it; calling again only logs again.
 */
#include "platform/sdk/LocalAnalyticsSdk.h"

#include "platform/log/Log.h"

namespace platform {

void LocalAnalyticsSdk::Initialize() {
    initialized_ = true;
    Log::Info("analytics SDK (local): started with default settings");
}

}  // namespace platform
