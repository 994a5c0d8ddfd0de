#pragma once
// The stage data holder. When it starts it reads the five stage files once; on request it copies one
// train's layout into the working fields (piece, limitPlace, isPlaced1..3) that the stage cycle, the grid
// reset and the win check read. Faulty data is logged once per fault (file, record, field) when the files
// are read; IsStagePlayable tells the cycle which stages it must not start. Main thread.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/SeatGrid.h"
#include "platform/scene/Component.h"
#include "stages/StageDataCheck.h"
#include "stages/StageDoor1.h"
#include "stages/StageDoor2.h"
#include "stages/StageDoor3.h"
#include "stages/StageMain.h"
#include "stages/StageRushHour.h"

namespace platform {
class TextResources;
}

namespace game {

class Json : public platform::Component {
public:
    static constexpr int kSeatsPerRow = SeatGrid::kSeatsPerRow;
    static constexpr std::string_view kMainPath = "TextAsset/Stage/Main";
    static constexpr std::string_view kDoor1Path = "TextAsset/Stage/Door1";
    static constexpr std::string_view kDoor2Path = "TextAsset/Stage/Door2";
    static constexpr std::string_view kDoor3Path = "TextAsset/Stage/Door3";
    static constexpr std::string_view kRushHourPath = "TextAsset/Stage/RushHour";

    /// The holder of the scene; set when it starts, cleared when it goes.
    static inline Json* Instance = nullptr;

    Json();

    std::vector<int> piece = std::vector<int>(6, 0);  ///< scene configuration: one entry per waiting slot
    int train = 1;                                    ///< train of the stage, 1..3
    int limitPlace = 0;                               ///< the current train's LimitPlace
    bool rushHour = false;                            ///< whether the current stage is a rush-hour stage
    int toTiles = 0;  ///< scene configuration: rush-hour departure target, equal to GameManager.limitToTiles
    std::vector<StageMain> stageMain;
    std::vector<StageDoor1> stageDoor1;
    std::vector<StageDoor2> stageDoor2;
    std::vector<StageDoor3> stageDoor3;
    std::vector<StageRushHour> stageRushHour;
    std::array<int, kSeatsPerRow> isPlaced1{};  ///< working copy of seat row 1 (seats 1..10); 0 taken
    std::array<int, kSeatsPerRow> isPlaced2{};  ///< seats 11..20
    std::array<int, kSeatsPerRow> isPlaced3{};  ///< seats 21..30

    /// The text of each stage file wrapped as {"Stage":<file>}; the wrapper of an empty array when the file
    /// is missing (which the resource loader logs). Read from the current scene's resources.
    static std::string LoadMain();
    static std::string LoadDoor1();
    static std::string LoadDoor2();
    static std::string LoadDoor3();
    static std::string LoadRushHourMode();

    /// The number of stages the game has: one per record of Main, broken records included (a broken
    /// record is a stage that cannot start, not a stage less). 0 when Main is missing or not an array.
    /// Everything that counts stages (the stage list, the stage select's pages, the stored progress'
    /// limits, the command line, the built-in player) takes it from here.
    static int StageCount(const platform::TextResources& resources);

    /// Registers the holder and reads the five files, logging every fault found.
    void Start() override;
    void OnDestroy() override;

    /// rushHour from the current stage's main record (any non-zero value is rush hour); false for a stage
    /// without a record.
    void CheckingBoolRushMode();
    /// Copy the current stage's train 1, 2 or 3 record into the working fields, or the drawn rush-hour
    /// layout when rushHour is set. A stage without that record leaves the fields as they were.
    void RMiniStage1();
    void RMiniStage2();
    void RMiniStage3();
    /// Copies the rush-hour layout at RushHour.stagePool (0 with no controller) into the working fields,
    /// all ten seats of each row.
    void RRushhour();

    /// Whether the stage at this 0-based index has all the data it reads, free of faults. The stage cycle
    /// refuses to start one that has not. False before the files are read.
    bool IsStagePlayable(int stageIndex) const;
    /// Every fault found in the files, in the order found.
    const std::vector<StageProblem>& Problems() const { return check_.problems(); }

private:
    static std::string LoadWrapped(std::string_view path);
    template <typename T>
    std::vector<T> ReadFile(StageFileId file, std::string_view path);
    template <typename Record>
    void CopyTrain(const std::vector<Record>& records, std::string_view path);
    void CopyLayout(const TrainSeating& layout);

    StageDataCheck check_;
    bool read_ = false;
};

}  // namespace game
