/*
 * Checks how Json loads the five stage data texts, hands a stage's layout to the game, and refuses
 * stages whose data is broken. The fixture writes the texts to a temporary folder, points the
 * scene's resources at it and steps the scene once, so loading is over when Boot returns. The
 * copying tests then set currStage, call CheckingBoolRushMode to choose between door records and
 * drawn rush-hour layouts, and call one RMiniStage method per train. The broken-data tests damage
 * sound texts before Boot and compare the log, Problems and IsStagePlayable with what that damage
 * should cost.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "stages/Json.h"
#include "stages/RushHour.h"
#include "stages/RushHourDraw.h"
#include "stages/StageDataFiles.h"
#include "stages/StageManager.h"
#include "support/SceneFixture.h"

namespace game {
namespace {

using testing_support::StageDataFiles;
using Texts = std::array<std::string, 5>;
// Indexes into Texts, so the order must match the order in which StageDataFiles lists its texts.
// The enum is unscoped so that a value can be used directly as an array index.
enum File { kMain, kDoor1, kDoor2, kDoor3, kRush };

// Turns a row buffer of Json into a vector, so that it can be compared with a record's vector. The
// whole buffer is copied, so a difference in length fails the comparison too.
template <typename Row>
std::vector<int> Values(const Row& row) {
    return std::vector<int>(row.begin(), row.end());
}

// Counts matching lines, not occurrences: a line that holds the part twice still adds 1, since the
// comparison yields 0 or 1.
int CountLines(const std::string& text, const std::string& part) {
    std::istringstream lines(text);
    int count = 0;
    for (std::string line; std::getline(lines, line);) count += line.find(part) != std::string::npos;
    return count;
}

/// The text with `from` replaced by `to` in record k's line (record k is on line k + 2).
std::string EditRecord(std::string text, int record, const std::string& from, const std::string& to) {
    std::size_t line = 0;
    for (int skip = 0; skip <= record; ++skip) line = text.find('\n', line) + 1;
    const std::size_t at = text.find(from, line);
    // Guards the test data itself: a match beyond this line would edit another record. The check
    // does not stop the test, and if the text is found nowhere, the replace below throws
    // std::out_of_range.
    EXPECT_LT(at, text.find('\n', line)) << "'" << from << "' is not in record " << record;
    return text.replace(at, from.size(), to);
}

// Each test gets its own folder and its own sound data. A test that needs special records changes
// `data` before calling Boot, because the texts are made from it at that moment; later changes do
// not reach the files.
class JsonTest : public testing_support::SceneFixture {
protected:
    /// Writes the files, boots a holder with its stage manager and rush-hour controller, runs its start.
    Json& Boot(const Texts& texts) {
        // The files and the resources root must be in place before Step, which is when Json reads
        // them. The three components share one holder.
        StageDataFiles::Write(folder.path(), texts);
        scene().resources().SetRoot(folder.path());
        platform::Object& holder = scene().CreateObject("Stage data");
        stages = &holder.AddComponent<StageManager>();
        rush = &holder.AddComponent<RushHour>();
        json = &holder.AddComponent<Json>();
        Step();
        return *json;
    }
    Json& Boot() { return Boot(data.Texts()); }

    testing_support::TempFolder folder;
    StageDataFiles data = StageDataFiles::Sound();
    // These three are set by Boot and null until then. Each Boot call points them at the
    // components of a new holder.
    StageManager* stages = nullptr;
    RushHour* rush = nullptr;
    Json* json = nullptr;
};

TEST_F(JsonTest, StartReadsTheFiveFilesAndRegistersTheHolder) {
    Boot();
    EXPECT_EQ(Json::Instance, json);
    EXPECT_EQ(json->stageMain, data.main);
    EXPECT_EQ(json->stageDoor1, data.door1);
    EXPECT_EQ(json->stageDoor2, data.door2);
    EXPECT_EQ(json->stageDoor3, data.door3);
    EXPECT_EQ(json->stageRushHour, data.rushHour);
    EXPECT_TRUE(json->Problems().empty());
    // With sound data all of 0 to 19 can start. The two checks after the loop take the nearest
    // index on either side, 20 and -1, which must be refused rather than looked up.
    for (int stage = 0; stage < 20; ++stage) EXPECT_TRUE(json->IsStagePlayable(stage)) << stage;
    EXPECT_FALSE(json->IsStagePlayable(20));
    EXPECT_FALSE(json->IsStagePlayable(-1));
}

TEST_F(JsonTest, TrainTwoOfStageZeroCopiesItsRecord) {
    Boot();
    stages->currStage = 0;
    json->CheckingBoolRushMode();
    json->RMiniStage2();
    const StageDoor2& record = data.door2[0];
    EXPECT_FALSE(json->rushHour);
    EXPECT_EQ(json->limitPlace, record.LimitPlace);
    // Compares only as many entries as the record lists, because the buffer may be longer and
    // keeps older values behind them.
    EXPECT_TRUE(std::equal(record.piece.begin(), record.piece.end(), json->piece.begin()));
    EXPECT_EQ(Values(json->isPlaced1), record.isPlaced1);
    EXPECT_EQ(Values(json->isPlaced2), record.isPlaced2);
    EXPECT_EQ(Values(json->isPlaced3), record.isPlaced3);
}

TEST_F(JsonTest, AShortPieceListLeavesTheRestOfTheBuffer) {
    // LimitPlace goes down to 2 together with the list, since a list shorter than its LimitPlace
    // is reported as a problem and the stage refused.
    data.door1[6].piece = {4, 5};
    data.door1[6].LimitPlace = 2;
    Boot();
    // Fills the buffer with a marker, so the expected 4, 5, 9, 9, 9, 9 shows that two entries were
    // written and four left alone.
    json->piece = {9, 9, 9, 9, 9, 9};
    stages->currStage = 6;
    json->CheckingBoolRushMode();
    json->RMiniStage1();
    EXPECT_EQ(json->piece, (std::vector<int>{4, 5, 9, 9, 9, 9}));
    EXPECT_EQ(json->limitPlace, 2);
}

TEST_F(JsonTest, AnyNonZeroRushHourValueReadsTheDrawnLayout) {
    // The value 2 rather than 1 shows that the flag is tested for being non-zero, not for equality
    // with 1.
    data.main[3].rushHour = 2;
    // Layout 7's last two seats of each row differ from what the train before left, and all ten count.
    data.rushHour[7].IsPlaced1 = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    data.rushHour[7].IsPlaced2 = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1};
    data.rushHour[7].IsPlaced3 = {1, 0, 1, 0, 1, 0, 1, 0, 1, 0};
    Boot();
    stages->currStage = 0;
    json->RMiniStage1();  // the train before: its rows end 1 0 / 0 1 / 1 0 here
    stages->currStage = 3;
    // Selects layout 7 as the drawn one. Stage index 3 is an ordinary stage in the sound data, so
    // index 7 can only come from the pool value.
    rush->stagePool = 7;
    json->CheckingBoolRushMode();
    EXPECT_TRUE(json->rushHour);
    // The three trains through lambdas, not pointers to members: g++'s -fsanitize=vptr checks the wrong
    // pointer in a `->*` call on a polymorphic class and stops the test with "member access within null
    // pointer" (or a bogus address), though the call itself is sound.
    const std::function<void(Json&)> trains[] = {
        [](Json& j) { j.RMiniStage1(); }, [](Json& j) { j.RMiniStage2(); }, [](Json& j) { j.RMiniStage3(); }};
    for (const auto& train : trains) {
        // The three trains copy the same layout, so without this reset the second and third would
        // pass on what the first left behind. 7 occurs in none of the rows.
        json->isPlaced1.fill(7);
        train(*json);
        const StageRushHour& layout = data.rushHour[7];
        EXPECT_EQ(json->limitPlace, layout.LimitPlace);
        EXPECT_TRUE(std::equal(layout.Tiles.begin(), layout.Tiles.end(), json->piece.begin()));
        EXPECT_EQ(Values(json->isPlaced1), layout.IsPlaced1);
        EXPECT_EQ(Values(json->isPlaced2), layout.IsPlaced2);
        EXPECT_EQ(Values(json->isPlaced3), layout.IsPlaced3);
    }
}

TEST_F(JsonTest, AStageWithoutARecordChangesNothing) {
    Boot();
    stages->currStage = 0;
    json->CheckingBoolRushMode();
    json->RMiniStage1();
    const std::vector<int> pieces = json->piece;
    const auto row = json->isPlaced1;
    // Index 25 lies beyond the 20 records. Both calls must cope with it: the flag reads false, and
    // the pieces, first row and limit from stage 0 stay as they were.
    stages->currStage = 25;
    json->CheckingBoolRushMode();
    json->RMiniStage3();
    EXPECT_FALSE(json->rushHour);
    EXPECT_EQ(json->piece, pieces);
    EXPECT_EQ(json->isPlaced1, row);
    EXPECT_EQ(json->limitPlace, data.door1[0].LimitPlace);
}

TEST_F(JsonTest, TheShippedFilesAreFoundAndSound) {
    platform::Object& holder = scene().CreateObject("Stage data");  // default resources folder
    Json& shipped = holder.AddComponent<Json>();
    Step();
    // The streamed front() is evaluated only when the check fails, that is when the list is not
    // empty.
    EXPECT_TRUE(shipped.Problems().empty()) << shipped.Problems().front().Describe();
    // Must be an ASSERT, as the loop below indexes stageMain up to 19.
    ASSERT_EQ(shipped.stageMain.size(), 20u);
    for (int stage = 0; stage < 20; ++stage) {
        EXPECT_TRUE(shipped.IsStagePlayable(stage)) << stage;
        EXPECT_EQ(shipped.stageMain[stage].rushHour != 0, stage % 5 == 4) << stage;
    }
    EXPECT_GE(shipped.stageRushHour.size(), static_cast<size_t>(game::RushHourDraw::kLayoutsNeeded));
}

// One way to damage the sound texts, with its expected outcome. `what` names the case in failure
// output.
struct BadData {
    const char* what;
    std::function<void(Texts&)> breakIt;
    std::vector<std::string> says;  ///< parts of the one log line
    std::set<int> refused;          ///< stage indexes that cannot start; every other one can
};

// The 16 stages that read door files: 0 to 3, 5 to 8, 10 to 13 and 15 to 18. Damage that makes a
// whole door file unreadable refuses exactly these.
std::set<int> OrdinaryStages() {
    std::set<int> stages;
    for (int k = 0; k < 20; ++k)
        if (k % 5 != 4) stages.insert(k);
    return stages;
}

// Makes a breakIt step that edits one record. The arguments are captured by value because the step
// runs long after this call has returned. Replacing a key with `"key":bad,"x":` moves the old
// value to an unused key, so the JSON stays well formed and only the field is wrong.
auto Edit(File file, int record, std::string from, std::string to) {
    return [=](Texts& texts) { texts[file] = EditRecord(texts[file], record, from, to); };
}

TEST_F(JsonTest, BrokenDataIsLoggedOnceAndRefusesOnlyTheStagesThatReadIt) {
    // Declared before the table because two of its steps hold a reference to it.
    const StageDataFiles sound = StageDataFiles::Sound();
    const BadData cases[] = {
        {"a colon missing",
         Edit(kDoor1, 2, "\"LimitPlace\":", "\"LimitPlace\""),
         {"TextAsset/Stage/Door1, record 2: malformed JSON at line 4"},
         {2}},
        {"file cut short",
         [](Texts& t) {
             // Cuts inside a record: finds the first one that starts at or after offset 300, then
             // ends the text just before its isPlaced2 key. The record number depends on the
             // lengths, so the expected message leaves it open.
             t[kDoor3] = t[kDoor3].substr(0, t[kDoor3].find("\"isPlaced2\"", t[kDoor3].find("\n{", 300)));
         },
         {"TextAsset/Stage/Door3, record ", "malformed JSON"},
         OrdinaryStages()},
        {"not an array",
         [](Texts& t) { t[kDoor2] = "{\"Stage\": []}"; },
         {"TextAsset/Stage/Door2: the file is not a JSON array"},
         OrdinaryStages()},
        {"text for a number",
         Edit(kDoor2, 6, "\"LimitPlace\":", "\"LimitPlace\":\"three\",\"x\":"),
         {"TextAsset/Stage/Door2, record 6, field LimitPlace: "},
         {6}},
        {"text in the piece list",
         Edit(kDoor1, 7, "\"piece\":[", "\"piece\":[\"x\","),
         {"TextAsset/Stage/Door1, record 7, field piece: "},
         {7}},
        {"text for the rush flag",
         Edit(kMain, 9, "\"rushHour\":1", "\"rushHour\":\"yes\""),
         {"TextAsset/Stage/Main, record 9, field rushHour: "},
         {9}},
        {"a row missing",
         Edit(kDoor3, 1, "\"isPlaced2\":", "\"isPlacedTwo\":"),
         {"TextAsset/Stage/Door3, record 1, field isPlaced2: has 0 entries"},
         {1}},
        {"a row of nine",
         Edit(kDoor1, 3, "\"isPlaced1\":[1,", "\"isPlaced1\":["),
         {"TextAsset/Stage/Door1, record 3, field isPlaced1: has 9 entries"},
         {3}},
        {"LimitPlace 7",
         Edit(kDoor2, 0, "\"LimitPlace\":", "\"LimitPlace\":7,\"x\":"),
         {"TextAsset/Stage/Door2, record 0, field LimitPlace: 7 is outside 1..6"},
         {0}},
        {"LimitPlace 0",
         Edit(kDoor3, 8, "\"LimitPlace\":", "\"LimitPlace\":0,\"x\":"),
         {"record 8, field LimitPlace: 0 is outside 1..6"},
         {8}},
        {"LimitPlace above the list",
         Edit(kDoor1, 11, "\"LimitPlace\":", "\"LimitPlace\":4,\"x\":"),
         {"TextAsset/Stage/Door1, record 11, field piece: lists 3 pieces, fewer than LimitPlace 4"},
         {11}},
        {"tag 21",
         Edit(kDoor2, 12, "\"piece\":[", "\"piece\":[21,"),
         {"TextAsset/Stage/Door2, record 12, field piece: entry 0 is 21"},
         {12}},
        {"tag 0",
         Edit(kDoor3, 13, "\"piece\":[", "\"piece\":[0,"),
         {"record 13, field piece: entry 0 is 0"},
         {13}},
        {"a door file two records short of Main",  // the last stage is a rush-hour one: only 18 reads it
         [&sound](Texts& t) {
             // Leaves records 0 to 17, so indexes 18 and 19 have none. 19 is a rush-hour stage and
             // does not read this file, which leaves 18 as the only one refused.
             t[kDoor1] =
                 StageDataFiles::Text(std::vector<StageDoor1>(sound.door1.begin(), sound.door1.end() - 2));
         },
         {"TextAsset/Stage/Door1: holds 18 records, 20 are needed (one per stage, up to stage 20)"},
         {18}},
        {"two star thresholds",
         Edit(kMain, 2, "\"undoCount\":[0,1,2]", "\"undoCount\":[0,1]"),
         {"TextAsset/Stage/Main, record 2, field undoCount: has 2 entries"},
         {2}},
        {"descending star thresholds",
         Edit(kMain, 1, "\"undoCount\":[0,1,2]", "\"undoCount\":[5,3,1]"),
         {"TextAsset/Stage/Main, record 1, field undoCount: 5 3 1: the star thresholds descend"},
         {1}},
        {"a fraction in the piece list",
         Edit(kDoor1, 5, "\"piece\":[", "\"piece\":[2.5,"),
         {"TextAsset/Stage/Door1, record 5, field piece: at /piece/0: type must be a whole number, but is "
          "2.5"},
         {5}},
        {"a LimitPlace beyond 32 bits",
         Edit(kDoor2, 8, "\"LimitPlace\":", "\"LimitPlace\":4294967297,\"x\":"),
         {"TextAsset/Stage/Door2, record 8, field LimitPlace: at /LimitPlace: 4294967297 is outside the "
          "32-bit integer range"},
         {8}},
        {"a float for the rush flag",
         Edit(kMain, 3, "\"rushHour\":0", "\"rushHour\":1e9"),
         {"TextAsset/Stage/Main, record 3, field rushHour: at /rushHour: type must be a whole number"},
         {3}},
        {"a fraction in a rush-hour row",
         Edit(kRush, 10, "\"IsPlaced2\":[", "\"IsPlaced2\":[0.5,"),
         {"TextAsset/Stage/RushHour, record 10, field IsPlaced2: at /IsPlaced2/0: "},
         {4, 9, 14}},
        {"a short row in a layout stages 5, 10 and 15 draw",
         Edit(kRush, 10, "\"IsPlaced1\":[1,", "\"IsPlaced1\":["),
         {"TextAsset/Stage/RushHour, record 10, field IsPlaced1: has 9 entries"},
         {4, 9, 14}},
        {"eighteen layouts",
         [&sound](Texts& t) {
             // Leaves layouts 0 to 17. Only the last rush-hour stage, index 19, can draw the
             // missing layout 18, so 4, 9 and 14 still start.
             t[kRush] = StageDataFiles::Text(
                 std::vector<StageRushHour>(sound.rushHour.begin(), sound.rushHour.begin() + 18));
         },
         {"TextAsset/Stage/RushHour: holds 18 records, 19 are needed"},
         {19}},
        {"an object for the rush pieces",
         Edit(kRush, 0, "\"Tiles\":[", "\"Tiles\":{},\"y\":["),
         {"TextAsset/Stage/RushHour, record 0, field Tiles: "},
         {4, 9, 14, 19}},
    };
    for (const BadData& bad : cases) {
        SCOPED_TRACE(bad.what);
        // Each case starts from a fresh scene and fresh sound texts, so no damage carries over to
        // the next one.
        ResetScene();
        Texts texts = data.Texts();
        bad.breakIt(texts);
        // Capturing must begin before Boot, because the log line is written while the files are
        // read, and end before the checks, so that their own output is not swallowed.
        testing::internal::CaptureStderr();
        Boot(texts);
        const std::string log = testing::internal::GetCapturedStderr();

        EXPECT_EQ(CountLines(log, "stage data "), 1) << log;
        // Stops the whole test on a mismatch, so the cases after the failing one do not run.
        ASSERT_EQ(json->Problems().size(), 1u);
        for (const std::string& part : bad.says)
            EXPECT_NE(log.find(part), std::string::npos) << part << "\n" << log;
        for (int stage = 0; stage < 20; ++stage)
            EXPECT_EQ(json->IsStagePlayable(stage), bad.refused.count(stage) == 0) << "stage index " << stage;
    }
}

TEST_F(JsonTest, AMissingFileRefusesTheStagesThatReadIt) {
    Texts texts = data.Texts();
    // Empties the text of one door file. Every ordinary stage reads that file, so only 4, 9, 14
    // and 19 remain playable.
    texts[kDoor2].clear();
    Boot(texts);
    ASSERT_EQ(json->Problems().size(), 1u);
    EXPECT_EQ(json->Problems()[0].fileName, "TextAsset/Stage/Door2");
    EXPECT_TRUE(json->stageDoor2.empty());
    for (int stage = 0; stage < 20; ++stage) EXPECT_EQ(json->IsStagePlayable(stage), stage % 5 == 4) << stage;
}

}  // namespace
}  // namespace game
