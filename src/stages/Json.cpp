/*
 * Loads the stage tables once, checks each as it comes in, and later copies one record at a time
 * into the working fields. Start fills the five vectors and gathers the faults in check_. After
 * that CheckingBoolRushMode must run before an RMiniStage call for a new stage, because that call
 * chooses between its door table and the rush-hour table by rushHour. Both ways end in CopyLayout,
 * which writes the fields; a failed lookup logs an error and copies nothing.
 */
#include "stages/Json.h"

#include <algorithm>

#include "platform/log/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TextResources.h"
#include "stages/JsonParser.h"
#include "stages/RushHour.h"
#include "stages/StageFileReader.h"
#include "stages/StageManager.h"

namespace game {

Json::Json()
    : check_({std::string(kMainPath), std::string(kDoor1Path), std::string(kDoor2Path),
              std::string(kDoor3Path), std::string(kRushHourPath)},
             [](const StageProblem& problem) { platform::Log::Error("{}", problem.Describe()); }) {}

std::string Json::LoadWrapped(std::string_view path) {
    // Having no current scene gives the same result as a missing file.
    platform::Scene* scene = platform::Scene::Current();
    std::optional<std::string> text = scene ? scene->resources().Load(path) : std::nullopt;
    return JsonParser::Wrap(text ? *text : "[]");
}

int Json::StageCount(const platform::TextResources& resources) {
    const std::optional<std::string> text = resources.Load(kMainPath);
    if (!text) return 0;
    // A throwaway check takes the faults of this reading, so counting stages adds nothing to a
    // holder's own list.
    StageDataCheck quiet({std::string(kMainPath), {}, {}, {}, {}});
    return static_cast<int>(
        StageFileReader::Read<StageMain>(StageFileId::Main, JsonParser::Wrap(*text), quiet).size());
}

std::string Json::LoadMain() { return LoadWrapped(kMainPath); }
std::string Json::LoadDoor1() { return LoadWrapped(kDoor1Path); }
std::string Json::LoadDoor2() { return LoadWrapped(kDoor2Path); }
std::string Json::LoadDoor3() { return LoadWrapped(kDoor3Path); }
std::string Json::LoadRushHourMode() { return LoadWrapped(kRushHourPath); }

template <typename T>
std::vector<T> Json::ReadFile(StageFileId file, std::string_view path) {
    const std::optional<std::string> text = scene().resources().Load(path);
    // Unlike LoadWrapped, this puts no empty array in place of a missing file: the absence is
    // recorded as a fault, and the table stays empty.
    if (!text) {
        check_.FileMissing(file);
        return {};
    }
    return StageFileReader::Read<T>(file, JsonParser::Wrap(*text), check_);
}

void Json::Start() {
    Instance = this;
    // A second Start registers the holder again but stops here, so the files are not read twice
    // and their faults are not listed twice.
    if (read_) return;
    read_ = true;
    stageMain = ReadFile<StageMain>(StageFileId::Main, kMainPath);
    check_.CheckMain(stageMain);
    stageDoor1 = ReadFile<StageDoor1>(StageFileId::Door1, kDoor1Path);
    check_.CheckTrains(StageFileId::Door1, stageDoor1);
    stageDoor2 = ReadFile<StageDoor2>(StageFileId::Door2, kDoor2Path);
    check_.CheckTrains(StageFileId::Door2, stageDoor2);
    stageDoor3 = ReadFile<StageDoor3>(StageFileId::Door3, kDoor3Path);
    check_.CheckTrains(StageFileId::Door3, stageDoor3);
    stageRushHour = ReadFile<StageRushHour>(StageFileId::RushHour, kRushHourPath);
    check_.CheckTrains(StageFileId::RushHour, stageRushHour);
}

void Json::OnDestroy() {
    // If another holder has registered since, its registration must survive this one's end.
    if (Instance == this) Instance = nullptr;
}

void Json::CheckingBoolRushMode() {
    const StageManager* stages = StageManager::Instance();
    // With no stage manager the index is -1, which fails the range test below and so shares the
    // error path of a stage past the end. With 40 records, 39 is the last index accepted.
    const int index = stages ? stages->currStage : -1;
    if (index < 0 || static_cast<std::size_t>(index) >= stageMain.size()) {
        platform::Log::Error("stage data {}: no record for stage index {}", kMainPath, index);
        // Cleared so that the value of an earlier stage does not linger and send the RMiniStage
        // calls to the rush-hour table.
        rushHour = false;
        return;
    }
    rushHour = stageMain[index].rushHour != 0;
}

void Json::RMiniStage1() {
    // In a rush-hour stage the train number does not matter here: all three RMiniStage calls copy
    // the same layout as long as stagePool stays the same.
    if (rushHour) {
        RRushhour();
        return;
    }
    CopyTrain(stageDoor1, kDoor1Path);
}

void Json::RMiniStage2() {
    if (rushHour) {
        RRushhour();
        return;
    }
    CopyTrain(stageDoor2, kDoor2Path);
}

void Json::RMiniStage3() {
    if (rushHour) {
        RRushhour();
        return;
    }
    CopyTrain(stageDoor3, kDoor3Path);
}

void Json::RRushhour() {
    // The index is stagePool and not the stage number, so the table needs no entry for each stage.
    const int layout = RushHour::Instance ? RushHour::Instance->stagePool : 0;
    if (layout < 0 || static_cast<std::size_t>(layout) >= stageRushHour.size()) {
        platform::Log::Error("stage data {}: no rush-hour layout {}", kRushHourPath, layout);
        return;
    }
    CopyLayout(TrainSeating::Of(stageRushHour[layout]));
}

template <typename Record>
void Json::CopyTrain(const std::vector<Record>& records, std::string_view path) {
    const StageManager* stages = StageManager::Instance();
    const int index = stages ? stages->currStage : -1;
    if (index < 0 || static_cast<std::size_t>(index) >= records.size()) {
        platform::Log::Error("stage data {}: no record for stage index {}", path, index);
        return;
    }
    CopyLayout(TrainSeating::Of(records[index]));
}

void Json::CopyLayout(const TrainSeating& layout) {
    limitPlace = layout.limitPlace;
    // Entries past the record's list keep their old values: with LimitPlace no larger than the list they
    // are never handed out. A list longer than the slots has nowhere to go.
    std::copy_n(layout.pieces.begin(), std::min(layout.pieces.size(), piece.size()), piece.begin());
    // The rows are separate members; this table of pointers lets one loop fill them in order.
    std::array<int, kSeatsPerRow>* rows[TrainSeating::kRows] = {&isPlaced1, &isPlaced2, &isPlaced3};
    for (int row = 0; row < TrainSeating::kRows; ++row) {
        const std::span<const int> seats = layout.rows[row];
        // A short row leaves the seats after it as they were, and a long one is cut. With ten
        // seats to a row, a list of eight writes indexes 0 to 7 and leaves 8 and 9 alone.
        std::copy_n(seats.begin(), std::min<std::size_t>(seats.size(), kSeatsPerRow), rows[row]->begin());
    }
}

// Before Start has read the files check_ has seen no data, so read_ is asked first.
bool Json::IsStagePlayable(int stageIndex) const { return read_ && check_.IsStagePlayable(stageIndex); }

}  // namespace game
