#pragma once
// The analytics SDK on a desktop: records that it was started and says so in the log.

#include "platform/sdk/AnalyticsSdk.h"

namespace platform {

class LocalAnalyticsSdk : public AnalyticsSdk {
public:
    void Initialize() override;
    bool IsInitialized() const override { return initialized_; }

private:
    bool initialized_ = false;
};

}  // namespace platform
