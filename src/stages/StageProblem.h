#pragma once
// A fault found in the stage data: which file, which record, which field, and what is wrong with it.

#include <string>

namespace game {

/// The five stage files, in the order the stage data holder reads them.
enum class StageFileId { Main, Door1, Door2, Door3, RushHour };
inline constexpr int kStageFileCount = 5;

struct StageProblem {
    static constexpr int kWholeFile = -1;  ///< `record` of a fault that is not in one record

    StageFileId file = StageFileId::Main;
    std::string fileName;     ///< as the reader names the file ("TextAsset/Stage/Door1", "Door1.json")
    int record = kWholeFile;  ///< 0-based position in the file's array
    std::string field;        ///< the record's key, empty when the fault is not in one field
    std::string what;

    /// One line: "stage data Door1.json, record 3, field LimitPlace: 7 is outside 1..6".
    std::string Describe() const;
};

}  // namespace game
