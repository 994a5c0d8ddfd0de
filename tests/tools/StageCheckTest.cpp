// Runs the real build/stage-check on the shipped stage files and on broken copies of them.

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "pieces/PieceFootprints.h"
#include "stages/JsonParser.h"
#include "stages/RushHourDraw.h"
#include "stages/StageDataFiles.h"
#include "stages/StageDoor1.h"
#include "stages/StageDoor2.h"
#include "stages/StageDoor3.h"
#include "stages/StageMain.h"
#include "stages/StageRushHour.h"
#include "support/MoreStages.h"
#include "support/ShippedStages.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// Only read here: the tests that need changed stages build a copy in a temporary folder and point
// the tool at that.
const fs::path kShipped = fs::path(BOARDING_SOURCE_RESOURCES) / "TextAsset" / "Stage";

// A status of -1 means there is no exit code to report: the pipe could not be opened, or the
// process did not exit normally. It differs from the 0, 1 and 2 the tests expect, so such a run
// fails them.
struct ToolRun {
    int status = -1;
    std::string output;
};

// Runs the tool that lies beside the game binary. `args` goes into a shell command as it stands,
// so callers put paths in single quotes themselves. Standard error is folded into the output, so
// the tests find a message whichever stream it was written to.
ToolRun StageCheck(const std::string& args) {
    const fs::path tool = fs::path(BOARDING_BINARY).parent_path() / "stage-check";
    ToolRun run;
    FILE* pipe = popen(("'" + tool.string() + "' " + args + " 2>&1").c_str(), "r");
    if (pipe == nullptr) return run;
    char buffer[4096];
    // Reads to the end of the stream before pclose waits for the process; the tool could otherwise
    // block on a full pipe. The buffer is not null-terminated, hence the explicit `n`.
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.output.append(buffer, n);
    const int status = pclose(pipe);
    // pclose gives a wait status, not the exit code: on Linux an exit code of 1 arrives as 256.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Counts only lines that begin with `start`, so "stage " counts the train lines but not a "fault:
// stage data ..." line.
int CountLines(const std::string& text, const std::string& start) {
    std::istringstream lines(text);
    int count = 0;
    for (std::string line; std::getline(lines, line);) count += line.starts_with(start);
    return count;
}

// Gives the file's bytes unchanged, or an empty string when it cannot be opened.
std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// Reads one file of the copy, lets `change` edit its records, writes it back as a bare array.
template <typename T>
void EditFile(const fs::path& dir, const char* name, const std::function<void(std::vector<T>&)>& change) {
    const fs::path file = dir / name;
    std::vector<T> records = JsonParser::FromJson<T>(JsonParser::Wrap(ReadText(file)));
    // A failed ASSERT returns from this helper only: the file stays as it was and the calling test
    // runs on.
    ASSERT_FALSE(records.empty()) << file;
    change(records);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the tool reads it.
    std::ofstream(file, std::ios::binary) << JsonParser::Unwrap(JsonParser::ToJson(records));
}

TEST(StageCheckTest, TheShippedStagesPass) {
    const ToolRun run = StageCheck("'" + kShipped.string() + "'");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(CountLines(run.output, "fault:"), 0) << run.output;
    const int stages = testing_support::ShippedStages();
    // A stage has one record in each of the three door files, so 40 stages would give 120 lines.
    EXPECT_EQ(CountLines(run.output, "stage "), 3 * stages) << "one line per train of every stage";
    EXPECT_GE(CountLines(run.output, "rush layout "), RushHourDraw::kLayoutsNeeded);
    // The colon and space in front of the 0 keep a count such as 10 seatings from matching.
    EXPECT_EQ(run.output.find(": 0 seatings"), std::string::npos) << run.output;
    // The same number fills both places, so this also demands that every stage is playable.
    EXPECT_NE(run.output.find(
                  fmt::format("summary: {0} stages ({0} playable), {1} train records", stages, 3 * stages)),
              std::string::npos)
        << run.output;
    // The leading "; " matters here too: "10 faults" contains "0 faults".
    EXPECT_NE(run.output.find("; 0 faults"), std::string::npos) << run.output;
}

// The stage count is Main's: a stage added to all four files is checked and solved like the others.
TEST(StageCheckTest, AnAddedStagePasses) {
    testing_support::TempFolder folder;
    // With an empty path the files below would be written relative to the working directory.
    ASSERT_FALSE(folder.path().empty());
    const fs::path dir = testing_support::WriteStagesWithMore(folder.path(), 1);
    const ToolRun run = StageCheck("'" + dir.string() + "'");
    const int stages = testing_support::ShippedStages() + 1;
    EXPECT_EQ(run.status, 0) << run.output;
    // The added stage takes the number after the last shipped one. Its third train is looked for,
    // which shows that the record added to Door3 was reached.
    EXPECT_NE(run.output.find(fmt::format("stage {} train 3", stages)), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(fmt::format("summary: {0} stages ({0} playable)", stages)), std::string::npos)
        << run.output;
}

// Each case spoils one thing in a fresh copy of the shipped files and names the fault text that
// must appear. Records count from 0 and stages from 1, so record 2 is stage 3.
TEST(StageCheckTest, ABrokenCopyFails) {
    using Change = std::function<void(const fs::path&)>;
    struct Case {
        const char* what;
        Change change;
        std::string says;
    };
    // In a seat row 1 is a free seat and 0 a taken one, so this is a full row of ten.
    const std::vector<int> taken(10, 0);
    const Case cases[] = {
        {"no free seat for the pieces",
         [&](const fs::path& dir) {
             EditFile<StageDoor2>(dir, "Door2.json",
                                  [&](auto& r) { r[3].isPlaced1 = r[3].isPlaced2 = r[3].isPlaced3 = taken; });
         },
         "fault: stage data Door2.json, record 3, field piece: the pieces cannot all be seated"},
        {"four pieces of one variant",
         [](const fs::path& dir) {
             // The whole record is replaced. Variant 5 is a column of three, so four of them need
             // 12 of the 30 free seats: the floor has room, and only the number of equal pieces is
             // wrong.
             EditFile<StageDoor1>(dir, "Door1.json", [](auto& r) {
                 r[12] = {{5, 5, 5, 5},
                          std::vector<int>(10, 1),
                          std::vector<int>(10, 1),
                          std::vector<int>(10, 1),
                          4};
             });
         },
         "fault: stage data Door1.json, record 12, field piece: 4 pieces of variant 5; the pool holds three"},
        {"thresholds two apart",
         [](const fs::path& dir) {
             // These do ascend, but by two; the next case, which descends, must get a different
             // message.
             EditFile<StageMain>(dir, "Main.json", [](auto& r) { r[7].undoCount = {1, 3, 5}; });
         },
         "fault: stage data Main.json, record 7, field undoCount: 1 3 5: the star thresholds must ascend one "
         "by one"},
        {"descending thresholds",
         [](const fs::path& dir) {
             EditFile<StageMain>(dir, "Main.json", [](auto& r) { r[4].undoCount = {5, 3, 1}; });
         },
         "fault: stage data Main.json, record 4, field undoCount: 5 3 1: the star thresholds descend"},
        {"a fraction for a piece tag",
         [](const fs::path& dir) {
             // Edited as text, since the records' whole-number tags could not carry 2.5.
             std::string text = ReadText(dir / "Door1.json");
             // The 10 is the length of the searched text, so `first` lands just behind the
             // bracket. The search needs exactly one space after the colon.
             const std::size_t first = text.find("\"piece\": [") + 10;  // the first tag of record 0
             // The tag ends at a comma or, when it is the only one, at the closing bracket: "[3,
             // 1]" becomes "[2.5, 1]".
             text.replace(first, text.find_first_of(",]", first) - first, "2.5");
             std::ofstream(dir / "Door1.json", std::ios::binary) << text;
         },
         "fault: stage data Door1.json, record 0, field piece: at /piece/0: type must be a whole number"},
        {"rush hour where nothing is drawn",
         [](const fs::path& dir) {
             EditFile<StageMain>(dir, "Main.json", [](auto& r) { r[2].rushHour = 1; });
         },
         "fault: stage data Main.json, record 2, field rushHour: stage 3 is a rush-hour stage"},
        {"a row of eleven seats",
         [](const fs::path& dir) {
             // The row had ten entries, one a seat; this adds an eleventh.
             EditFile<StageRushHour>(dir, "RushHour.json", [](auto& r) { r[5].IsPlaced3.push_back(1); });
         },
         "fault: stage data RushHour.json, record 5, field IsPlaced3: has 11 entries"},
        {"a tag outside the catalogue",
         [](const fs::path& dir) {
             EditFile<StageDoor1>(dir, "Door1.json", [](auto& r) { r[0].piece[0] = 21; });
         },
         "fault: stage data Door1.json, record 0, field piece: entry 0 is 21"},
        {"malformed text",
         [](const fs::path& dir) {
             // Where the cut falls depends on the file's length, so the expected text stops before
             // the record's number.
             const std::string text = ReadText(dir / "Door3.json");
             std::ofstream(dir / "Door3.json", std::ios::binary) << text.substr(0, text.size() / 2);
         },
         "fault: stage data Door3.json, record "},
        {"a train record past Main's stages",
         [](const fs::path& dir) {
             // Only Door2 grows, so it holds one record more than Main has stages. The standard
             // allows push_back of the vector's own element even when the vector must reallocate.
             EditFile<StageDoor2>(dir, "Door2.json", [](auto& r) { r.push_back(r[0]); });
         },
         fmt::format("fault: stage data Door2.json: holds {} records; Main has {} stages",
                     testing_support::ShippedStages() + 1, testing_support::ShippedStages())},
        {"a file missing", [](const fs::path& dir) { fs::remove(dir / "RushHour.json"); },
         "fault: stage data RushHour.json: the file is missing"},
    };
    for (const Case& c : cases) {
        // Adds the case's name to every failure below, since all cases share the same checks.
        SCOPED_TRACE(c.what);
        testing_support::TempFolder folder;
        ASSERT_FALSE(folder.path().empty());
        // The target folder exists already, so the contents of the stage folder are copied
        // straight into it, without a "Stage" level in between.
        fs::copy(kShipped, folder.path(), fs::copy_options::recursive);
        c.change(folder.path());
        const ToolRun run = StageCheck("'" + folder.path().string() + "'");
        // Faults in the data give 1, which sets them apart from the 2 of a wrong command line.
        EXPECT_EQ(run.status, 1) << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("; 0 faults"), std::string::npos) << run.output;
    }
}

// The generator builds its trains from this table, so it must be the game's own, variant by variant.
TEST(StageCheckTest, TheFootprintsPrintedAreTheGames) {
    const ToolRun run = StageCheck("--footprints");
    ASSERT_EQ(run.status, 0) << run.output;
    for (int v = PieceFootprints::kFirstVariant; v <= PieceFootprints::kLastVariant; ++v) {
        // Builds the cells as the tool prints them, so cells (0, 0) and (1, 0) give "[0, 0], [1,
        // 0]". Their order counts as well.
        std::string cells;
        for (const FootprintCell& c : PieceFootprints::Cells(v))
            cells +=
                (cells.empty() ? "[" : ", [") + std::to_string(c.row) + ", " + std::to_string(c.column) + "]";
        // The quotes keep variant 1 from matching 11, and the closing bracket rejects a printed
        // list with further cells after these.
        EXPECT_NE(run.output.find("\"" + std::to_string(v) + "\": [" + cells + "]"), std::string::npos)
            << "variant " << v << "\n"
            << run.output;
    }
}

/// The words of the line that starts with `first` (after leading blanks).
std::vector<std::string> RowOf(const std::string& text, const std::string& first) {
    // Compares whole words, so asking for "1" does not find the row of stage 10. The first
    // matching line wins.
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::vector<std::string> row;
        for (std::string w; words >> w;) row.push_back(w);
        if (!row.empty() && row[0] == first) return row;
    }
    // No such line gives an empty row, so callers check the size before they index it.
    return {};
}

// Stage 1 made of three small floors whose numbers are known: one person on an empty floor (30 seatings,
// nothing forced, 29 spare), a column of three on the one free column (one seating, forced), and a pair
// and a single on a row of three free seats, where a random player who seats the single first in the
// middle is stuck: a half times a third of the orders.
TEST(StageCheckTest, MeasuresSeatingsForcedGroupsSpareSeatsAndDeadEnds) {
    testing_support::TempFolder folder;
    ASSERT_FALSE(folder.path().empty());
    fs::copy(kShipped, folder.path(), fs::copy_options::recursive);
    // A 1 is a free seat: `all` is an empty row, `none` a full one, and `first` leaves only the
    // first column.
    const std::vector<int> all(10, 1), none(10, 0), first = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EditFile<StageDoor1>(folder.path(), "Door1.json", [&](auto& r) { r[0] = {{1}, all, all, all, 1}; });
    EditFile<StageDoor2>(folder.path(), "Door2.json", [&](auto& r) { r[0] = {{5}, first, first, first, 1}; });
    EditFile<StageDoor3>(folder.path(), "Door3.json", [&](auto& r) {
        r[0] = {{2, 1}, {1, 1, 1, 0, 0, 0, 0, 0, 0, 0}, none, none, 2};
    });
    const ToolRun run = StageCheck("--measure '" + folder.path().string() + "'");
    ASSERT_EQ(run.status, 0) << run.output;
    // Words 3 to 5 are the seatings of the three trains, 6 the forced groups, 7 to 9 the spare
    // seats and 10 the percentage of stuck orders.
    const std::vector<std::string> stage1 = RowOf(run.output, "1");
    ASSERT_EQ(stage1.size(), 12u) << run.output;
    EXPECT_EQ(stage1[1], "plain");
    // The third train has two: the pair on the left with the single on the right, or the other way
    // round.
    EXPECT_EQ((std::vector<std::string>(stage1.begin() + 3, stage1.begin() + 6)),
              (std::vector<std::string>{"30", "1", "2"}))
        << "seatings";
    // The trains hold 1, 1 and 2 groups, four in all, and only the column of three has no choice.
    EXPECT_EQ(stage1[6], "1/4") << "groups that stand on the same seats in every seating";
    // Free seats less people: 30 - 1, 3 - 3 and 3 - 3.
    EXPECT_EQ((std::vector<std::string>(stage1.begin() + 7, stage1.begin() + 10)),
              (std::vector<std::string>{"29", "0", "0"}))
        << "spare seats";
    // A half times a third is a sixth, or 16.7 percent, on the third train; averaged with two
    // trains that never get stuck it is about 5.6, accepted to within one point.
    EXPECT_NEAR(std::stod(stage1[10]), 100.0 / 6 / 3, 1.0)
        << "a sixth of the orders stuck on one train of three";
    for (const char* rush : {"5", "10", "15", "20"}) {
        const std::vector<std::string> row = RowOf(run.output, rush);
        ASSERT_GT(row.size(), 2u) << run.output;
        EXPECT_EQ(row[1], "rush") << "stage " << rush << " is measured over the layouts it can draw";
    }
}

TEST(StageCheckTest, AWrongCommandLineSaysHowToCallIt) {
    const ToolRun run = StageCheck("");
    // Distinct from 1, so a caller can tell a wrong call from faulty stages.
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.output.find("usage: stage-check DIR"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace game
