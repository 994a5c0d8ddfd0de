#pragma once
// The layout of train 1 of a stage, record k of "TextAsset/Stage/Door1" for stage index k.

#include <vector>

#include "platform/json/JsonCodec.h"
#include "stages/Wrapper.h"

namespace game {

struct StageDoor1 {
    std::vector<int> piece;      ///< variant tags 1..20 of the waiting slots 0..5; at least LimitPlace
    std::vector<int> isPlaced1;  ///< seats 1..10, entry i for seat i + 1: 0 taken by a bystander, else free
    std::vector<int> isPlaced2;  ///< seats 11..20
    std::vector<int> isPlaced3;  ///< seats 21..30
    int LimitPlace = 0;          ///< pieces of the train, 1..6; 0 (the value of a missing key) is invalid

    bool operator==(const StageDoor1&) const = default;
};
PLATFORM_JSON_RECORD(StageDoor1, piece, isPlaced1, isPlaced2, isPlaced3, LimitPlace)
PLATFORM_JSON_RECORD(Wrapper<StageDoor1>, Stage)

}  // namespace game
