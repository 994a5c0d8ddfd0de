/*
 * Holds the odds table of the rush-hour draw and derives layout lists from it. Ranges returns
 * references to static tables, so callers can keep them without copying.
 */
#include "stages/RushHourDraw.h"

#include <algorithm>

namespace game {

const std::vector<RushHourDraw::Range>& RushHourDraw::Ranges(int stageIndex) {
    static const std::vector<Range> kNone;
    // Rolls 0..7 give layouts 9..13, and rolls 8 and 9 fall through to layouts 0..8.
    static const std::vector<Range> kStage5 = {{8, 9, 14}, {kRollCount, 0, 9}};
    static const std::vector<Range> kStage10 = {{7, 9, 14}, {kRollCount, 0, 9}};
    static const std::vector<Range> kStage15 = {{6, 9, 14}, {kRollCount, 0, 9}};
    static const std::vector<Range> kStage20 = {{5, 15, 19}, {kRollCount, 0, 9}};
    switch (stageIndex) {
        case 4:
            return kStage5;
        case 9:
            return kStage10;
        case 14:
            return kStage15;
        case 19:
            return kStage20;
        default:
            return kNone;
    }
}

std::vector<int> RushHourDraw::Reachable(int stageIndex) {
    std::vector<int> layouts;
    if (!Draws(stageIndex)) {
        for (int layout = 0; layout < kLayoutsNeeded; ++layout) layouts.push_back(layout);
        return layouts;
    }
    for (const Range& range : Ranges(stageIndex))
        for (int layout = range.first; layout < range.end; ++layout) layouts.push_back(layout);
    // The tables list the higher range first, so index 4 collects 9..13 and then 0..8; sorting
    // makes that 0..13. The ranges of one stage do not overlap, so no layout appears twice.
    std::sort(layouts.begin(), layouts.end());
    return layouts;
}

std::vector<int> RushHourDraw::NotYetGiven(const Range& range, std::span<const int> given) {
    std::vector<int> layouts;
    for (int layout = range.first; layout < range.end; ++layout)
        if (std::find(given.begin(), given.end(), layout) == given.end()) layouts.push_back(layout);
    return layouts;
}

}  // namespace game
