#pragma once
// The install-attribution SDK on a desktop: keeps what it is given and logs it. The developer key is a
// secret, so the log says only whether one was given.

#include <string>

#include "platform/sdk/AttributionSdk.h"

namespace platform {

class LocalAttributionSdk : public AttributionSdk {
public:
    void SetDeveloperKey(const std::string& key) override { developerKey_ = key; }
    void SetDebug(bool on) override { debug_ = on; }
    void SetAppId(const std::string& appId) override { appId_ = appId; }
    void Init(const std::string& developerKey, const std::string& callbackObjectName) override;
    bool IsStarted() const override { return started_; }

    bool debug() const { return debug_; }
    const std::string& appId() const { return appId_; }
    bool hasDeveloperKey() const { return !developerKey_.empty(); }
    const std::string& callbackObject() const { return callbackObject_; }

private:
    std::string developerKey_;
    std::string appId_;
    std::string callbackObject_;
    bool debug_ = false;
    bool started_ = false;
};

}  // namespace platform
