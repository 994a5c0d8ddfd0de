#pragma once
// The install-attribution SDK: given a developer key and the app id, then started with the name of the
// scene object that receives its callbacks. Main thread only.

#include <string>

namespace platform {

class AttributionSdk {
public:
    virtual ~AttributionSdk() = default;
    virtual void SetDeveloperKey(const std::string& key) = 0;
    virtual void SetDebug(bool on) = 0;
    virtual void SetAppId(const std::string& appId) = 0;
    virtual void Init(const std::string& developerKey, const std::string& callbackObjectName) = 0;
    virtual bool IsStarted() const = 0;
};

}  // namespace platform
