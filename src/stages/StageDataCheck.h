#pragma once
// The format rules of the stage data, and which stages can be played with the data at hand. Every fault
// becomes one problem (file, record, field, what) handed to the report callback as it is found; a stage
// is playable when every record it reads is present and free of faults, so one broken record keeps only
// its own stage from starting. Main thread (or any one thread at a time).

#include <array>
#include <cstddef>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "stages/RushHourDraw.h"
#include "stages/StageMain.h"
#include "stages/StageProblem.h"
#include "stages/TrainSeating.h"

namespace game {

class StageDataCheck {
public:
    static constexpr int kMaxPieces = 6;   ///< a train has six waiting slots
    static constexpr int kThresholds = 3;  ///< star thresholds t0, t1, t2
    using Report = std::function<void(const StageProblem&)>;

    /// `fileNames` name the files in problems, in StageFileId order.
    explicit StageDataCheck(std::array<std::string, kStageFileCount> fileNames, Report report = {});

    /// A fault in one record (or StageProblem::kWholeFile): that record is not used.
    void Add(StageFileId file, int record, std::string field, std::string what);
    /// A fault that loses the whole file; `record` only says where it was found.
    void FileLost(StageFileId file, int record, std::string what);
    void FileMissing(StageFileId file);

    /// Checks a file's records and remembers how many there are. Call once per file, after reading it
    /// (records the reader already found broken are not checked again).
    void CheckMain(const std::vector<StageMain>& records);
    template <typename Record>
    void CheckTrains(StageFileId file, const std::vector<Record>& records);
    /// The rules of one train layout: LimitPlace 1..6, at least that many pieces, the pieces it uses
    /// tagged 1..20, every row at least ten seats.
    void CheckTrain(StageFileId file, int record, const TrainSeating& layout);

    /// The stages the data makes: one per record of Main (0 before CheckMain). Each door file needs as
    /// many records.
    int stages() const { return static_cast<int>(counts_[Slot(StageFileId::Main)]); }
    bool IsRecordUsable(StageFileId file, int record) const;
    /// Whether the stage at this 0-based index can start: its main record is usable, and so are its three
    /// train records, or for a rush-hour stage every layout its draw can give.
    bool IsStagePlayable(int stageIndex) const;
    const std::vector<StageProblem>& problems() const { return problems_; }

private:
    static std::size_t Slot(StageFileId file) { return static_cast<std::size_t>(file); }
    void CheckCount(StageFileId file, std::size_t count);
    /// A record the reader could not read holds defaults; its one problem is already told.
    bool WasUnreadable(StageFileId file, std::size_t record) const {
        return broken_[Slot(file)].count(static_cast<int>(record)) != 0;
    }

    std::array<std::string, kStageFileCount> fileNames_;
    Report report_;
    std::vector<StageProblem> problems_;
    std::array<std::size_t, kStageFileCount> counts_{};
    std::array<bool, kStageFileCount> lost_{};
    std::array<std::set<int>, kStageFileCount> broken_;
    std::vector<bool> rushStages_;
};

template <typename Record>
void StageDataCheck::CheckTrains(StageFileId file, const std::vector<Record>& records) {
    CheckCount(file, records.size());
    for (std::size_t k = 0; k < records.size(); ++k)
        if (!WasUnreadable(file, k)) CheckTrain(file, static_cast<int>(k), TrainSeating::Of(records[k]));
}

}  // namespace game
