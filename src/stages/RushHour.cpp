/*
 * Runs the trains of a rush-hour stage. For each train RushStart has RushPool draw a layout into
 * stagePool, records it in givenThisStage, calls the loader for that train number, then spawns the
 * pieces. Start must have filled listStage before the first draw, because its entries are the
 * bounds of the draw.
 */
#include "stages/RushHour.h"

#include <algorithm>

#include "platform/scene/Scene.h"
#include "stages/Json.h"
#include "stages/RushHourDraw.h"
#include "stages/StageManager.h"

namespace game {

void RushHour::Awake() { Instance = this; }

void RushHour::Start() {
    Instance = this;
    for (size_t i = 0; i < listStage.size(); ++i) listStage[i] = static_cast<int>(i);
}

void RushHour::OnDestroy() {
    // A newer controller may already have taken Instance; it stays registered when an older one
    // goes.
    if (Instance == this) Instance = nullptr;
}

void RushHour::RushStart() {
    Json* data = Json::Instance;
    StageManager* stages = StageManager::Instance();
    if (!data || !stages || !data->rushHour) return;
    if (data->train == 1) givenThisStage.clear();
    RushPool(stages->currStage);
    // Recorded even when RushPool kept the previous layout, so later trains count it as given.
    givenThisStage.push_back(stagePool);
    if (data->train == 1)
        data->RMiniStage1();
    else if (data->train == 2)
        data->RMiniStage2();
    else if (data->train == 3)
        data->RMiniStage3();
    else
        return;
    for (int k = 0; k < data->limitPlace && k < StageManager::kSlots; ++k)
        stages->SpawnAndSlide(k, data->piece[static_cast<size_t>(k)]);
}

void RushHour::RushPool(int index) {
    const auto& ranges = RushHourDraw::Ranges(index);
    if (ranges.empty()) return;
    pool = scene().random().Range(0, RushHourDraw::kRollCount);
    for (const RushHourDraw::Range& range : ranges) {
        // At index 19 a roll of 4 is below 5 and draws from 15..18, while 5 moves on to 0..8.
        if (pool >= range.belowRoll) continue;
        stagePool = scene().random().Range(listStage[static_cast<size_t>(range.first)],
                                           listStage[static_cast<size_t>(range.end)]);
        // Three trains seeing one layout twice read as a repeat, not as rush hour.
        if (std::find(givenThisStage.begin(), givenThisStage.end(), stagePool) == givenThisStage.end())
            return;
        const std::vector<int> others = RushHourDraw::NotYetGiven(range, givenThisStage);
        if (!others.empty())
            stagePool =
                others[static_cast<size_t>(scene().random().Range(0, static_cast<int>(others.size())))];
        return;
    }
}

}  // namespace game
