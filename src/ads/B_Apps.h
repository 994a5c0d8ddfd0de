#pragma once
// The list of promoted apps, as cached and parsed: {"apps": [ ... ]}.

#include <vector>

#include "ads/B_App.h"
#include "platform/json/JsonCodec.h"

namespace game {

class B_Apps {
public:
    std::vector<B_App> apps;

    const std::vector<B_App>& Apps() const { return apps; }
};

PLATFORM_JSON_RECORD(B_Apps, apps)

}  // namespace game
