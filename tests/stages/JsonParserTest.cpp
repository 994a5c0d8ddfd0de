/*
 * Pins how JsonParser turns stage record text into typed records and back. Wrap puts a bare array
 * under the key Stage, the form FromJson and Read take and ToJson writes, and Unwrap takes it off
 * again. FromJson answers unreadable text with an empty list, while Read keeps an error naming the
 * place. Indent works on plain text, without needing balanced brackets.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stages/JsonParser.h"
#include "stages/StageDoor1.h"
#include "stages/StageMain.h"
#include "stages/StageRushHour.h"

namespace game {
namespace {

TEST(JsonParserTest, ABareArrayReadsAsItsRecords) {
    const std::string file = R"([
        {"rushHour": 0, "undoCount": [1, 2, 3]},
        {"rushHour": 1, "undoCount": [2, 3, 4], "comment": "ignored"},
        {}
    ])";
    const std::vector<StageMain> records = JsonParser::FromJson<StageMain>(JsonParser::Wrap(file));
    // Keys absent from an object leave zero or an empty list, and keys the record does not know
    // are skipped.
    EXPECT_EQ(records, (std::vector<StageMain>{{0, {1, 2, 3}}, {1, {2, 3, 4}}, {0, {}}}));
    EXPECT_EQ(JsonParser::Unwrap(JsonParser::Wrap(file)), file);
}

TEST(JsonParserTest, TheRushHourKeysAreSpeltWithCapitals) {
    const auto records = JsonParser::FromJson<StageRushHour>(JsonParser::Wrap(
        R"([{"Tiles": [4, 2], "IsPlaced1": [1], "IsPlaced2": [0], "IsPlaced3": [1, 1], "LimitPlace": 2,
             "isPlaced1": [5, 5]}])"));
    ASSERT_EQ(records.size(), 1u);
    // Key matching is case-sensitive: the lower-case isPlaced1 does not replace the {1} read from
    // IsPlaced1.
    EXPECT_EQ(records[0], (StageRushHour{{4, 2}, {1}, {0}, {1, 1}, 2}));
}

TEST(JsonParserTest, WritingAndReadingBackGivesTheSameRecords) {
    const std::vector<StageDoor1> records = {{{3, 14}, {1, 0, 1}, {1}, {0}, 2}, {{20}, {}, {}, {}, 1}};
    for (bool pretty : {false, true}) {
        const std::string text = JsonParser::ToJson(records, pretty);
        SCOPED_TRACE(text);
        EXPECT_TRUE(text.starts_with(pretty ? "{\n    \"Stage\": [\n        {\n" : "{\"Stage\":[{"));
        EXPECT_EQ(JsonParser::FromJson<StageDoor1>(text), records);
    }
}

TEST(JsonParserTest, IndentLeavesTextsInsideStringsAlone) {
    EXPECT_EQ(
        JsonParser::Indent(R"({"a":"x,[]{}:\"y","b":[],"c":[1,{}]})"),
        "{\n    \"a\": \"x,[]{}:\\\"y\",\n    \"b\": [],\n    \"c\": [\n        1,\n        {}\n    ]\n}");
}

TEST(JsonParserTest, IndentLaysOutTextWithUnbalancedBrackets) {
    EXPECT_EQ(JsonParser::Indent("]}"), "\n]\n}");
    EXPECT_EQ(JsonParser::Indent("[1]]"), "[\n    1\n]\n]");
    // An unmatched closer keeps the depth at zero, so the bracket after it indents by one level of
    // four spaces.
    EXPECT_EQ(JsonParser::Indent("}[2"), "\n}[\n    2");
}

TEST(JsonParserTest, TextThatIsNotAnArrayOfRecordsGivesNoneAndSaysWhere) {
    EXPECT_TRUE(JsonParser::FromJson<StageMain>(JsonParser::Wrap("[{\"rushHour\": 1},")).empty());
    const auto read =
        JsonParser::Read<StageMain>(JsonParser::Wrap(R"([{"rushHour": 0}, {"undoCount": "three"}])"));
    EXPECT_FALSE(read.ok());
    EXPECT_NE(read.error().find("/Stage/1/undoCount"), std::string::npos) << read.error();
}

}  // namespace
}  // namespace game
