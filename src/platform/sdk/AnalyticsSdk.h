#pragma once
// The analytics SDK: started once at launch with its default settings. Main thread only.

namespace platform {

class AnalyticsSdk {
public:
    virtual ~AnalyticsSdk() = default;
    virtual void Initialize() = 0;
    virtual bool IsInitialized() const = 0;
};

}  // namespace platform
