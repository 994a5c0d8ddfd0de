/*
 * Collects the faults of the stage files and answers from them which stages can start. The checks
 * pass each fault to Add, which marks the record broken, stores the problem and reports it.
 * IsRecordUsable combines those marks with the lost-file flags and record counts, and
 * IsStagePlayable asks it about each record a stage may need. CheckMain has to run before the door
 * files are checked, since their required length is Main's count.
 */
#include "stages/StageDataCheck.h"

#include "pieces/PieceFootprints.h"

namespace game {

StageDataCheck::StageDataCheck(std::array<std::string, kStageFileCount> fileNames, Report report)
    : fileNames_(std::move(fileNames)), report_(std::move(report)) {}

void StageDataCheck::Add(StageFileId file, int record, std::string field, std::string what) {
    broken_[Slot(file)].insert(record);
    problems_.push_back({file, fileNames_[Slot(file)], record, std::move(field), std::move(what)});
    // The callback gets a reference into problems_, which a later Add may invalidate when the
    // vector grows; a callback that keeps the problem must copy it.
    if (report_) report_(problems_.back());
}

void StageDataCheck::FileLost(StageFileId file, int record, std::string what) {
    lost_[Slot(file)] = true;
    Add(file, record, {}, std::move(what));
}

void StageDataCheck::FileMissing(StageFileId file) {
    FileLost(file, StageProblem::kWholeFile, "the file is missing or cannot be read");
}

void StageDataCheck::CheckCount(StageFileId file, std::size_t count) {
    // Stored before the early return, so stages() and the door files' needed count also reflect a
    // lost Main.
    counts_[Slot(file)] = count;
    if (lost_[Slot(file)]) return;  // its one problem is already told
    if (file == StageFileId::Main) {
        if (count == 0) Add(file, StageProblem::kWholeFile, {}, "holds no records, one per stage is needed");
        return;
    }
    const bool layouts = file == StageFileId::RushHour;
    const std::size_t needed = layouts ? RushHourDraw::kLayoutsNeeded : counts_[Slot(StageFileId::Main)];
    if (count >= needed) return;
    // A short file is not marked lost: with 20 stages and 18 door records, indexes 18 and 19
    // cannot be played while the earlier ones still can. Layouts are named from 0 and stages from
    // 1, hence needed - 1 for the one and needed for the other.
    Add(file, StageProblem::kWholeFile, {},
        "holds " + std::to_string(count) + " records, " + std::to_string(needed) + " are needed (" +
            (layouts ? "the rush-hour draw reaches layout " : "one per stage, up to stage ") +
            std::to_string(layouts ? needed - 1 : needed) + ")");
}

void StageDataCheck::CheckMain(const std::vector<StageMain>& records) {
    CheckCount(StageFileId::Main, records.size());
    rushStages_.clear();
    for (std::size_t k = 0; k < records.size(); ++k) {
        // Pushed before unreadable records are skipped, so entry k keeps belonging to stage index
        // k.
        rushStages_.push_back(records[k].rushHour != 0);
        if (WasUnreadable(StageFileId::Main, k)) continue;
        const std::vector<int>& t = records[k].undoCount;
        if (t.size() < kThresholds) {
            // The size is tested first because the next branch indexes t[1] and t[2]. Equal
            // thresholds pass; 3 5 4 is reported.
            Add(StageFileId::Main, static_cast<int>(k), "undoCount",
                "has " + std::to_string(t.size()) + " entries, 3 star thresholds are needed");
        } else if (t[1] < t[0] || t[2] < t[1]) {
            // Three stars up to t0 undos, two up to t1, one from t2: thresholds that descend would rate a
            // clean run below a clumsy one.
            Add(StageFileId::Main, static_cast<int>(k), "undoCount",
                std::to_string(t[0]) + " " + std::to_string(t[1]) + " " + std::to_string(t[2]) +
                    ": the star thresholds descend");
        }
    }
}

void StageDataCheck::CheckTrain(StageFileId file, int record, const TrainSeating& layout) {
    if (layout.limitPlace < 1 || layout.limitPlace > kMaxPieces) {
        Add(file, record, "LimitPlace", std::to_string(layout.limitPlace) + " is outside 1..6");
    } else if (static_cast<int>(layout.pieces.size()) < layout.limitPlace) {
        Add(file, record, layout.pieceKey,
            "lists " + std::to_string(layout.pieces.size()) + " pieces, fewer than LimitPlace " +
                std::to_string(layout.limitPlace));
    }
    const std::span<const int> used = layout.UsedPieces();
    for (std::size_t i = 0; i < used.size(); ++i)
        if (!PieceFootprints::IsVariant(used[i])) {
            Add(file, record, layout.pieceKey,
                "entry " + std::to_string(i) + " is " + std::to_string(used[i]) + ", piece tags run 1..20");
            // One bad tag already makes the record unusable, so the remaining tags are not listed.
            break;
        }
    for (int row = 0; row < TrainSeating::kRows; ++row) {
        const std::size_t seats = layout.rows[row].size();
        if (seats < TrainSeating::kSeatsPerRow)
            Add(file, record, layout.rowKeys[row],
                "has " + std::to_string(seats) + " entries, " + std::to_string(TrainSeating::kSeatsPerRow) +
                    " seats per row are needed");
    }
}

bool StageDataCheck::IsRecordUsable(StageFileId file, int record) const {
    const std::size_t slot = Slot(file);
    return !lost_[slot] && record >= 0 && static_cast<std::size_t>(record) < counts_[slot] &&
           broken_[slot].count(record) == 0;
}

bool StageDataCheck::IsStagePlayable(int stageIndex) const {
    if (!IsRecordUsable(StageFileId::Main, stageIndex)) return false;
    if (static_cast<std::size_t>(stageIndex) >= rushStages_.size()) return false;
    if (!rushStages_[stageIndex]) {
        for (StageFileId train : {StageFileId::Door1, StageFileId::Door2, StageFileId::Door3})
            if (!IsRecordUsable(train, stageIndex)) return false;
        return true;
    }
    // The layout is rolled during play, so one broken reachable layout blocks the stage: index 4
    // needs all of 0..13.
    for (int layout : RushHourDraw::Reachable(stageIndex))
        if (!IsRecordUsable(StageFileId::RushHour, layout)) return false;
    return true;
}

}  // namespace game
