#pragma once
// The stage data checker behind build/stage-check: the game's own format rules (the same code that the
// stage data holder runs at start-up), the content rules the shipped stages keep, and an exact solve of
// every train. Writes one line per fault and per train, then a summary.

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "stages/StageDataCheck.h"
#include "stages/StageDoor1.h"
#include "stages/StageDoor2.h"
#include "stages/StageDoor3.h"
#include "stages/StageMain.h"
#include "stages/StageRushHour.h"

namespace tools {

class StageCheck {
public:
    static constexpr long long kSeatingCap = 100000;  ///< counting stops here ("100000+")
    static constexpr int kMaxOfOneVariant = 3;        ///< the pool holds three copies of each variant

    explicit StageCheck(std::ostream& out);

    /// Checks Main.json, Door1.json, Door2.json, Door3.json and RushHour.json in `dir`; the number of
    /// faults found (0 when the data is sound).
    int Run(const std::filesystem::path& dir);
    /// Reads the five files in `dir` and prints how hard each stage is (StageMeasure); the number of
    /// faults found on reading, and nothing is measured when there are any.
    int Measure(const std::filesystem::path& dir);
    /// The formations of the piece variants as one JSON object, variant number to its (row, column)
    /// cells in reading order: the table the stage generator builds its trains from.
    static void PrintFootprints(std::ostream& out);
    /// Where the six groups of a train wait on the platform, (x, z) world units in slot order, and the
    /// spacing of the people in a group: what the generator needs to keep one group from hiding
    /// another.
    static void PrintSlots(std::ostream& out);

private:
    void ReadAll(const std::filesystem::path& dir);
    template <typename T>
    std::vector<T> ReadFile(game::StageFileId file, const std::filesystem::path& path);
    void CheckMainContent();
    template <typename Record>
    void CheckTrainsContent(game::StageFileId file, const std::vector<Record>& records);
    void CheckLayoutContent(game::StageFileId file, int record, const game::TrainSeating& layout);
    template <typename Record>
    void SolveAll(game::StageFileId file, const std::vector<Record>& records);
    void Solve(game::StageFileId file, int record, const game::TrainSeating& layout);
    std::string TrainName(game::StageFileId file, int record) const;

    std::ostream& out_;
    game::StageDataCheck check_;
    std::vector<game::StageMain> main_;
    std::vector<game::StageDoor1> door1_;
    std::vector<game::StageDoor2> door2_;
    std::vector<game::StageDoor3> door3_;
    std::vector<game::StageRushHour> rushHour_;
    int trains_ = 0;
    int solvable_ = 0;
};

}  // namespace tools
