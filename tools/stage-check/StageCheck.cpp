/*
 * Reads the five stage files of a folder, reports faults in them and tries to seat the pieces of
 * the trains they describe. `Measure` and `Run` both start with `ReadAll`, which fills the record
 * lists and applies the basic checks; `Run` then adds the content checks and the solver, while
 * `Measure` prints statistics for fault-free data. Faults gather in `check_`, whose list gives
 * both their return value, and whose verdict on a record decides whether it is solved. The two
 * JSON printers work from the game's constants and need no stage files.
 */
#include "StageCheck.h"

#include <fmt/format.h>

#include <fstream>
#include <map>
#include <ostream>
#include <sstream>

#include "StageMeasure.h"
#include "content/world/PieceTemplate.h"
#include "content/world/World.h"
#include "pieces/PieceFootprints.h"
#include "pieces/PlacementSolver.h"
#include "stages/JsonParser.h"
#include "stages/RushHourDraw.h"
#include "stages/StageFileReader.h"

namespace tools {
namespace {

using game::StageFileId;
using game::StageProblem;

std::string Join(std::span<const int> values) {
    std::string text;
    for (int value : values) text += (text.empty() ? "" : " ") + std::to_string(value);
    return text;
}

/// The rush-hour stages (shown numbers) whose draw can give this layout.
std::string DrawnBy(int layout, int stageCount) {
    // `layout` and `index` count from 0, while the stage numbers in the text count from 1.
    std::string stages;
    int count = 0;
    for (int index = 0; index < stageCount; ++index) {
        if (!game::RushHourDraw::Draws(index)) continue;
        for (int reachable : game::RushHourDraw::Reachable(index))
            if (reachable == layout) stages += (count++ == 0 ? "" : ", ") + std::to_string(index + 1);
    }
    if (count == 0) return "never drawn";
    return (count == 1 ? "drawn by stage " : "drawn by stages ") + stages;
}

}  // namespace

// The callback captures `this`, so it is valid only while this object stays at its address.
StageCheck::StageCheck(std::ostream& out)
    : out_(out),
      check_({"Main.json", "Door1.json", "Door2.json", "Door3.json", "RushHour.json"},
             [this](const StageProblem& problem) { out_ << "fault: " << problem.Describe() << "\n"; }) {}

// A file that cannot be opened is reported and yields an empty list, so the caller carries on with
// the other files and one run can show faults from several of them.
template <typename T>
std::vector<T> StageCheck::ReadFile(StageFileId file, const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        check_.FileMissing(file);
        return {};
    }
    std::ostringstream text;
    text << in.rdbuf();
    return game::StageFileReader::Read<T>(file, game::JsonParser::Wrap(text.str()), check_);
}

// Fills the lists and checks each one right after reading it. An unreadable file still goes
// through its check, as an empty list.
void StageCheck::ReadAll(const std::filesystem::path& dir) {
    main_ = ReadFile<game::StageMain>(StageFileId::Main, dir / "Main.json");
    check_.CheckMain(main_);
    door1_ = ReadFile<game::StageDoor1>(StageFileId::Door1, dir / "Door1.json");
    check_.CheckTrains(StageFileId::Door1, door1_);
    door2_ = ReadFile<game::StageDoor2>(StageFileId::Door2, dir / "Door2.json");
    check_.CheckTrains(StageFileId::Door2, door2_);
    door3_ = ReadFile<game::StageDoor3>(StageFileId::Door3, dir / "Door3.json");
    check_.CheckTrains(StageFileId::Door3, door3_);
    rushHour_ = ReadFile<game::StageRushHour>(StageFileId::RushHour, dir / "RushHour.json");
    check_.CheckTrains(StageFileId::RushHour, rushHour_);
}

// The statistics are printed only when reading and the basic checks found nothing; the content
// rules and the solver of `Run` play no part here. Returns the number of faults, 0 meaning the
// figures were printed.
int StageCheck::Measure(const std::filesystem::path& dir) {
    ReadAll(dir);
    const int faults = static_cast<int>(check_.problems().size());
    if (faults == 0) StageMeasure::Print(out_, main_, door1_, door2_, door3_, rushHour_);
    return faults;
}

// Writes a JSON object that maps each variant number to its list of [row, column] cells. Commas go
// in front of every entry but the first, since JSON allows none after the last.
void StageCheck::PrintFootprints(std::ostream& out) {
    out << "{";
    for (int variant = game::PieceFootprints::kFirstVariant; variant <= game::PieceFootprints::kLastVariant;
         ++variant) {
        std::string cells;
        for (const game::FootprintCell& cell : game::PieceFootprints::Cells(variant))
            cells += fmt::format("{}[{}, {}]", cells.empty() ? "" : ", ", cell.row, cell.column);
        out << fmt::format("{}\n  \"{}\": [{}]", variant == game::PieceFootprints::kFirstVariant ? "" : ",",
                           variant, cells);
    }
    out << "\n}\n";
}

// Writes the slots' x and z as JSON, leaving out y, together with the seat pitch along the same
// two axes. The doubled braces are fmt's escape for literal ones.
void StageCheck::PrintSlots(std::ostream& out) {
    std::string slots;
    for (const platform::Vec3& slot : content::World::kSlots)
        slots += fmt::format("{}[{}, {}]", slots.empty() ? "" : ", ", slot.x, slot.z);
    out << fmt::format("{{\n  \"slots\": [{}],\n  \"pitch\": [{}, {}]\n}}\n", slots,
                       content::PieceTemplate::kSeatPitchX, content::PieceTemplate::kSeatPitchZ);
}

// Content checks come before solving, so their faults are reported ahead of the train lines.
// Returns the number of faults, unsolvable trains included.
int StageCheck::Run(const std::filesystem::path& dir) {
    ReadAll(dir);
    CheckMainContent();
    CheckTrainsContent(StageFileId::Door1, door1_);
    CheckTrainsContent(StageFileId::Door2, door2_);
    CheckTrainsContent(StageFileId::Door3, door3_);
    CheckTrainsContent(StageFileId::RushHour, rushHour_);

    // Train by train, as the stages are played: stage 1 trains 1, 2, 3, stage 2 ...
    const std::size_t stages = std::max({door1_.size(), door2_.size(), door3_.size()});
    // The door lists may differ in length, so the loop runs to the longest and each list is tested
    // on its own; a missing record just skips that train.
    for (std::size_t stage = 0; stage < stages; ++stage) {
        if (stage < door1_.size())
            Solve(StageFileId::Door1, static_cast<int>(stage), game::TrainSeating::Of(door1_[stage]));
        if (stage < door2_.size())
            Solve(StageFileId::Door2, static_cast<int>(stage), game::TrainSeating::Of(door2_[stage]));
        if (stage < door3_.size())
            Solve(StageFileId::Door3, static_cast<int>(stage), game::TrainSeating::Of(door3_[stage]));
    }
    SolveAll(StageFileId::RushHour, rushHour_);

    int playable = 0;
    for (int stage = 0; stage < check_.stages(); ++stage) playable += check_.IsStagePlayable(stage);
    // Counted after solving, because `Solve` adds a fault for a train that cannot be seated.
    const int faults = static_cast<int>(check_.problems().size());
    out_ << fmt::format(
        "summary: {} stages ({} playable), {} train records, {} rush-hour layouts; "
        "{} of {} trains solvable; {} fault{}\n",
        main_.size(), playable, door1_.size() + door2_.size() + door3_.size(), rushHour_.size(), solvable_,
        trains_, faults, faults == 1 ? "" : "s");
    return faults;
}

// Checks the star thresholds and the rush-hour flag of each Main record. Lists with fewer than
// three thresholds pass through here without a report.
void StageCheck::CheckMainContent() {
    for (std::size_t k = 0; k < main_.size(); ++k) {
        const int record = static_cast<int>(k);
        const std::vector<int>& t = main_[k].undoCount;
        if (t.size() > 3)
            check_.Add(StageFileId::Main, record, "undoCount",
                       fmt::format("has {} entries; three are read", t.size()));
        // A record the game's own rules refuse (descending thresholds) is told once, not again here.
        const bool usable = check_.IsRecordUsable(StageFileId::Main, record);
        // Thresholds 2 3 4 pass; 2 3 5 is reported because the last step is 2.
        if (usable && t.size() >= 3 && (t[1] != t[0] + 1 || t[2] != t[1] + 1))
            check_.Add(StageFileId::Main, record, "undoCount",
                       fmt::format("{} {} {}: the star thresholds must ascend one by one", t[0], t[1], t[2]));
        // Testing the first is enough for ascending thresholds, as it is the smallest.
        if (t.size() >= 3 && t[0] < 0)
            check_.Add(StageFileId::Main, record, "undoCount", fmt::format("{} is below 0", t[0]));
        // One direction only: a flagged stage that draws no layout is a fault, but a drawing stage
        // without the flag is not reported here.
        if (main_[k].rushHour != 0 && !game::RushHourDraw::Draws(record))
            check_.Add(StageFileId::Main, record, "rushHour",
                       fmt::format("stage {} is a rush-hour stage, but only stages 5, 10, 15 and 20 draw a "
                                   "rush-hour layout",
                                   k + 1));
    }
}

// Checks the number of records in the file, then the layout of each one, including those past the
// limit. If Main gave no records the limit for a door file is 0, so any door file with records is
// reported too.
template <typename Record>
void StageCheck::CheckTrainsContent(StageFileId file, const std::vector<Record>& records) {
    // Main's records are the stages: a train record past them is never played.
    const std::size_t most = file == StageFileId::RushHour ? std::size_t{1000} : main_.size();
    if (records.size() > most)
        check_.Add(file, StageProblem::kWholeFile, {},
                   file == StageFileId::RushHour
                       ? fmt::format("holds {} records; at most {} are read", records.size(), most)
                       : fmt::format("holds {} records; Main has {} stages", records.size(), most));
    for (std::size_t k = 0; k < records.size(); ++k)
        CheckLayoutContent(file, static_cast<int>(k), game::TrainSeating::Of(records[k]));
}

// Applies the rules on pieces and row lengths to one layout. `TrainSeating` carries the key names
// along with the values, so a fault names the right JSON field whichever file the record came
// from.
void StageCheck::CheckLayoutContent(StageFileId file, int record, const game::TrainSeating& layout) {
    // Starts where the used pieces end, so this loop looks at the leftover entries alone.
    for (std::size_t i = layout.UsedPieces().size(); i < layout.pieces.size(); ++i)
        if (!game::PieceFootprints::IsVariant(layout.pieces[i])) {
            check_.Add(file, record, layout.pieceKey,
                       fmt::format("entry {} is {}, piece tags run 1..20 (even past LimitPlace)", i,
                                   layout.pieces[i]));
            // One report per record is enough; a tail of several bad entries would otherwise
            // repeat it.
            break;
        }
    // The map is ordered by tag, so faults come out in ascending variant order. Leftover entries
    // are not counted: copies past the used pieces take nothing from the pool.
    std::map<int, int> copies;
    for (int tag : layout.UsedPieces()) ++copies[tag];
    for (const auto& [tag, count] : copies)
        if (count > kMaxOfOneVariant)
            check_.Add(file, record, layout.pieceKey,
                       fmt::format("{} pieces of variant {}; the pool holds three", count, tag));
    // Only rows that are too long are reported here; a shorter one passes.
    for (int row = 0; row < game::TrainSeating::kRows; ++row)
        if (layout.rows[row].size() > static_cast<std::size_t>(game::TrainSeating::kSeatsPerRow))
            check_.Add(file, record, layout.rowKeys[row],
                       fmt::format("has {} entries; a row has 10 seats", layout.rows[row].size()));
}

// Solves a file's records in their own order. It serves the rush-hour layouts, which are drawn by
// stages rather than belonging to one stage's train 1, 2 or 3.
template <typename Record>
void StageCheck::SolveAll(StageFileId file, const std::vector<Record>& records) {
    for (std::size_t k = 0; k < records.size(); ++k)
        Solve(file, static_cast<int>(k), game::TrainSeating::Of(records[k]));
}

// Prints one line for the train and adds a fault if its pieces have no seating. The train is
// counted before the record is judged, so a faulty record lowers the solvable share in the
// summary: 59 good trains and a faulty one give "59 of 60".
void StageCheck::Solve(StageFileId file, int record, const game::TrainSeating& layout) {
    ++trains_;
    const std::string name = TrainName(file, record);
    if (!check_.IsRecordUsable(file, record)) {
        out_ << fmt::format("{}: not solved, the record is faulty\n", name);
        return;
    }
    const std::span<const int> pieces = layout.UsedPieces();
    const game::PlacementSolver::SeatMask free =
        game::PlacementSolver::FreeSeats(layout.rows[0], layout.rows[1], layout.rows[2]);
    const game::PlacementSolver solver(std::vector<int>(pieces.begin(), pieces.end()), free);
    // The cap limits the count, as the report needs to know whether a seating exists and roughly
    // how many. A capped count is printed with a "+" after it.
    const game::PlacementSolver::Count count = solver.CountSolutions(kSeatingCap);
    int people = 0;
    for (int tag : pieces) people += game::PieceFootprints::People(tag);
    // Each set bit of the mask is a free seat. With 30 free seats and 27 people the spare is 3; a
    // negative spare means more people than seats, so no seating can exist.
    const int freeSeats = std::popcount(free);
    out_ << fmt::format("{}: pieces {:<17} people {:2}, free seats {:2}, spare {:2}: {}{} seating{}{}\n",
                        name, Join(pieces), people, freeSeats, freeSeats - people, count.solutions,
                        count.capped ? "+" : "", count.solutions == 1 ? "" : "s",
                        file == StageFileId::RushHour ? "; " + DrawnBy(record, check_.stages()) : "");
    if (count.solutions > 0) {
        ++solvable_;
        return;
    }
    // Reached when the solver found nothing. Spare seats do not rule this out, since the
    // footprints may not fit the shape of the gaps.
    check_.Add(file, record, layout.pieceKey, "the pieces cannot all be seated on the free seats");
}

// Door records are shown as stages counted from 1, but rush layouts keep their index from 0, the
// number `DrawnBy` compares with the draw.
std::string StageCheck::TrainName(StageFileId file, int record) const {
    switch (file) {
        case StageFileId::Door1:
            return fmt::format("stage {:2} train 1", record + 1);
        case StageFileId::Door2:
            return fmt::format("stage {:2} train 2", record + 1);
        case StageFileId::Door3:
            return fmt::format("stage {:2} train 3", record + 1);
        default:
            return fmt::format("rush layout {:2}", record);
    }
}

}  // namespace tools
