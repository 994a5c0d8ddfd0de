#pragma once
// One rush-hour train layout, record k of "TextAsset/Stage/RushHour" for layout index k. The keys are
// spelt differently from the train records (capital row keys, "Tiles" for the pieces); the meaning is the
// same, and a layout carries all ten seats of each row.

#include <vector>

#include "platform/json/JsonCodec.h"
#include "stages/Wrapper.h"

namespace game {

struct StageRushHour {
    std::vector<int> Tiles;      ///< variant tags 1..20 of the waiting slots 0..5; at least LimitPlace
    std::vector<int> IsPlaced1;  ///< seats 1..10, entry i for seat i + 1: 0 taken by a bystander, else free
    std::vector<int> IsPlaced2;  ///< seats 11..20
    std::vector<int> IsPlaced3;  ///< seats 21..30
    int LimitPlace = 0;          ///< pieces of the train, 1..6; 0 (the value of a missing key) is invalid

    bool operator==(const StageRushHour&) const = default;
};
PLATFORM_JSON_RECORD(StageRushHour, Tiles, IsPlaced1, IsPlaced2, IsPlaced3, LimitPlace)
PLATFORM_JSON_RECORD(Wrapper<StageRushHour>, Stage)

}  // namespace game
