#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/json/JsonCodec.h"

namespace platform {
namespace {

struct Piece {
    int variant = -1;
    std::string color = "grey";
    bool operator==(const Piece&) const = default;
};
PLATFORM_JSON_RECORD(Piece, variant, color)

struct Train {
    std::vector<Piece> pieces;
    float speed = 2.5f;
    bool operator==(const Train&) const = default;
};
PLATFORM_JSON_RECORD(Train, pieces, speed)

struct Stage {
    std::string name = "unnamed";
    int stars = 3;
    bool rush = false;
    std::vector<Train> trains;
    Piece bonus;
    bool operator==(const Stage&) const = default;
};
PLATFORM_JSON_RECORD(Stage, name, stars, rush, trains, bonus)

TEST(JsonCodecTest, MissingKeysKeepDefaultsAndUnknownKeysAreIgnored) {
    const auto result = JsonCodec::Read<Stage>(R"({
        "stars": 2,
        "future": {"anything": [1, 2, 3]},
        "trains": [{"pieces": [{"variant": 4, "shape": "T"}]}],
        "bonus": {}
    })");

    ASSERT_TRUE(result.ok()) << result.error();
    const Stage& stage = result.value();
    EXPECT_EQ(stage.stars, 2);
    EXPECT_EQ(stage.name, "unnamed");
    EXPECT_FALSE(stage.rush);
    ASSERT_EQ(stage.trains.size(), 1u);
    EXPECT_EQ(stage.trains[0].speed, 2.5f) << "a nested record keeps its own defaults";
    ASSERT_EQ(stage.trains[0].pieces.size(), 1u);
    EXPECT_EQ(stage.trains[0].pieces[0], (Piece{4, "grey"}));
    EXPECT_EQ(stage.bonus, Piece{});
}

TEST(JsonCodecTest, WriteThenReadGivesTheSameRecord) {
    const Stage stage{"Rush \"hour\" ☕", 1, true, {{{{0, "red"}, {14, "blue"}}, 1.25f}, {{}, 3.0f}}, {7, ""}};

    const std::string text = JsonCodec::Write(stage);
    const auto result = JsonCodec::Read<Stage>(text);

    ASSERT_TRUE(result.ok()) << result.error();
    EXPECT_EQ(result.value(), stage) << text;
}

TEST(JsonCodecTest, BadTextGivesAnErrorNamingThePlace) {
    struct Case {
        const char* what;
        const char* text;
        const char* place;  // must appear in the error
    };
    const Case cases[] = {
        {"missing colon", R"({"stars" 2})", "at byte 10"},
        {"cut short", R"({"trains": [)", "at byte 13"},
        {"empty text", "", "at byte 1"},
        {"trailing garbage", R"({"stars": 2} x)", "at byte 14"},
        {"text for a number", R"({"stars": "two"})", "at /stars: "},
        {"number for a text", R"({"trains": [{}, {"pieces": [{"color": 5}]}]})",
         "at /trains/1/pieces/0/color: "},
        {"object for an array", R"({"trains": {"pieces": []}})", "at /trains: "},
        {"not an object", R"([1, 2])", "at the top level: "},
    };
    const std::string withNul("{\"stars\": 2}\0{", 14);
    EXPECT_NE(JsonCodec::Read<Stage>(withNul).error().find("at byte 13: "), std::string::npos)
        << "the library would stop at the NUL and take the text before it";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        JsonResult<Stage> result = JsonResult<Stage>::Success({});
        EXPECT_NO_THROW(result = JsonCodec::Read<Stage>(c.text));
        EXPECT_FALSE(result.ok());
        EXPECT_NE(result.error().find(c.place), std::string::npos) << result.error();
        EXPECT_EQ(result.value(), Stage{}) << "a failed read leaves the defaults";
    }
}

TEST(JsonCodecTest, NumberFieldsTakeOnlyNumbersTheyCanHold) {
    struct Case {
        const char* text;
        const char* error;  // empty: the read succeeds; else must appear in the error
    };
    const Case cases[] = {
        {R"({"stars": 2147483647})", ""},
        {R"({"stars": -2147483648})", ""},
        {R"({"stars": 2.5})", "at /stars: type must be a whole number, but is 2.5"},
        {R"({"stars": 2.0})", "at /stars: type must be a whole number"},
        {R"({"stars": 1e3})", "at /stars: type must be a whole number"},
        {R"({"stars": 2147483648})", "at /stars: 2147483648 is outside the 32-bit integer range"},
        {R"({"stars": -2147483649})", "at /stars: -2147483649 is outside the 32-bit integer range"},
        {R"({"stars": 18446744073709551616})", "at /stars: type must be a whole number"},
        {R"({"trains": [{"pieces": [{"variant": 2.5}, {"variant": 5}]}]})",
         "at /trains/0/pieces/0/variant: type must be a whole number"},
        {R"({"trains": [{"speed": 7}]})", ""},
        {R"({"trains": [{"speed": 1e39}]})", "at /trains/0/speed: 1e+39 is outside the range of a float"},
        {R"({"trains": [{"speed": -1e300}]})", "at /trains/0/speed: "},
        {R"({"trains": [{"speed": "fast"}]})", "at /trains/0/speed: type must be number, but is string"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto result = JsonCodec::Read<Stage>(c.text);
        if (*c.error == '\0') {
            EXPECT_TRUE(result.ok()) << result.error();
        } else {
            EXPECT_FALSE(result.ok());
            EXPECT_NE(result.error().find(c.error), std::string::npos) << result.error();
        }
    }
    EXPECT_EQ(JsonCodec::Read<Stage>(R"({"stars": -2147483648})").value().stars, -2147483647 - 1);
    EXPECT_EQ(JsonCodec::Read<Stage>(R"({"trains": [{"speed": 7}]})").value().trains[0].speed, 7.0f);
}

}  // namespace
}  // namespace platform
