#pragma once
// How many stages the shipped stage files hold, read as the game reads it: tests that walk every stage
// or every stage button count them from the files, never from a number of their own.

#include "platform/scene/TextResources.h"
#include "stages/Json.h"

namespace testing_support {

inline int ShippedStages() {
    static const int count = game::Json::StageCount(platform::TextResources{});
    return count;
}

}  // namespace testing_support
