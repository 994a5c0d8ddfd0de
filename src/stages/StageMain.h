#pragma once
// One stage's own settings, record k of "TextAsset/Stage/Main" for stage index k.

#include <vector>

#include "platform/json/JsonCodec.h"
#include "stages/Wrapper.h"

namespace game {

struct StageMain {
    int rushHour = 0;            ///< 0: played with its three train records; any other value: rush hour
    std::vector<int> undoCount;  ///< star thresholds t0, t1, t2 (at least three entries), ascending

    bool operator==(const StageMain&) const = default;
};
PLATFORM_JSON_RECORD(StageMain, rushHour, undoCount)
PLATFORM_JSON_RECORD(Wrapper<StageMain>, Stage)

}  // namespace game
