/*
 * Looks up the current stage's three thresholds and turns a penalty count into one to three stars.
 */
#include "screens/StarRating.h"

#include "stages/Json.h"
#include "stages/StageManager.h"

namespace game {

std::optional<StarThresholds> StarRating::OfStageInPlay() {
    Json* data = Json::Instance;
    StageManager* stages = StageManager::Instance();
    if (!data || !stages) return std::nullopt;
    int s = stages->currStage;
    if (s < 0 || s >= static_cast<int>(data->stageMain.size())) return std::nullopt;
    const std::vector<int>& t = data->stageMain[static_cast<size_t>(s)].undoCount;
    if (t.size() < 3) return std::nullopt;
    return StarThresholds{t[0], t[1], t[2]};
}

int StarRating::Rate(int count, const StarThresholds& t) {
    if (count <= t[0]) return 3;
    if (count <= t[1]) return 2;
    // With thresholds 2, 4 and 7, a count of 5 fails all three tests and falls through to 2.
    if (count >= t[2]) return 1;
    return 2;
}

}  // namespace game
