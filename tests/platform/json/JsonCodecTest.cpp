/*
 * Checks reading JSON text into plain structs and writing them back, using small records
 * registered with PLATFORM_JSON_RECORD. Read parses the text and then fills the fields, so its
 * errors come in two forms: a byte position for malformed text, and a path such as /trains/0/speed
 * for a value that does not fit its field. A failed read yields a default record together with the
 * error, and does not throw. Parse stops at the generic JsonValue tree, which the last tests
 * examine directly.
 */
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "platform/json/JsonCodec.h"

namespace platform {
namespace {

// The defaults differ from what zeroing would give (-1 and "grey", not 0 and ""), so a test can
// tell a field that kept its default from one that was cleared. The equality operator lets tests
// compare whole records.
struct Piece {
    int variant = -1;
    std::string color = "grey";
    bool operator==(const Piece&) const = default;
};
// The names listed here are also the JSON keys, so renaming a field changes the text that is read
// and written.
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

// The rest of the field types a record may hold.
struct Layout {
    double ratio = 0.5;
    bool on = true;
    std::array<int, 3> corners{};
    std::map<std::string, Piece> named;
    std::vector<std::vector<int>> grid;
    Piece piece;
    bool operator==(const Layout&) const = default;
};
PLATFORM_JSON_RECORD(Layout, ratio, on, corners, named, grid, piece)

// A record may list many fields: the for-each takes 64 at least.
#define COUNT_ONE(x) +1
static_assert(0 PLATFORM_JSON_FOR_EACH(COUNT_ONE, a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p, q, r, s, t,
                                       u, v, w, x, y, z, A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R,
                                       S, T, U, V, W, X, Y, Z, a1, b1, c1, d1, e1, f1, g1, h1, i1, j1, k1,
                                       l1) == 64);
#undef COUNT_ONE

// Unknown keys appear at the top ("future") and inside a nested record ("shape"), and must be
// skipped at both levels. The empty "bonus" object counts as present but still leaves each of its
// fields at its default.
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
    // Chosen to strain the round trip: quotes that need escaping, a non-ASCII character, a train
    // without pieces, and an empty color that must not come back as "grey". The speeds 1.25 and
    // 3.0 are exact in binary.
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
    // Byte positions count from 1, and text that ends too soon is reported one past its end:
    // {"trains": [ has 12 bytes, hence byte 13. Paths number array elements from 0, so /trains/1
    // is the second train.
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
    // The length is given because a constructor taking only the pointer would stop at the NUL. The
    // object fills bytes 1 to 12, so the NUL is byte 13.
    const std::string withNul("{\"stars\": 2}\0{", 14);
    EXPECT_NE(JsonCodec::Read<Stage>(withNul).error().find("at byte 13: "), std::string::npos)
        << "the library would stop at the NUL and take the text before it";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts out as a success, so the failure checked below can only have come from Read. The
        // case with two trains has a good one before the bad color, and even that one must not be
        // left in the value.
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
    // What counts is how a number is written: 2.0 and 1e3 are whole but have a fraction or an
    // exponent, so an int field refuses them. 18446744073709551616 is 2^64, too big for any 64-bit
    // integer, so it gets the type error and not the range error. A float field does take the
    // integer 7, but not 1e39, which is beyond the float maximum of about 3.4e38.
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
    // Written as a subtraction because 2147483648 does not fit an int, so negating that literal
    // would not give an int constant.
    EXPECT_EQ(JsonCodec::Read<Stage>(R"({"stars": -2147483648})").value().stars, -2147483647 - 1);
    EXPECT_EQ(JsonCodec::Read<Stage>(R"({"trains": [{"speed": 7}]})").value().trains[0].speed, 7.0f);
}

TEST(JsonCodecTest, EveryFieldTypeTakesItsOwnJsonTypeOnly) {
    struct Case {
        const char* text;
        const char* error;  // empty: the read succeeds; else the whole error text
    };
    // A fixed array needs at least its own length: a fourth corner is ignored, but with two the
    // missing index 2 is an error. In paths "/" becomes ~1 and "~" becomes ~0, so the key a/b~c
    // shows as a~1b~0c. 1e400 overflows a double during parsing, before any field is looked at, so
    // that error names no field.
    const Case cases[] = {
        {R"({"ratio": 2, "corners": [1, 2, 3, "past the end, not read"], "named": {"x": {}}})", ""},
        {R"({"ratio": true})", "at /ratio: type must be number, but is boolean"},
        {R"({"on": 1})", "at /on: type must be boolean, but is number"},
        {R"({"corners": [1, 2]})", "at /corners: array index 2 is out of range"},
        {R"({"corners": [1, "2", 3]})", "at /corners/1: type must be number, but is string"},
        {R"({"named": []})", "at /named: type must be object, but is array"},
        {R"({"named": {"a/b~c": {"variant": 1.5}}})",
         "at /named/a~1b~0c/variant: type must be a whole number, but is 1.5"},
        {R"({"grid": [[1], [2, null]]})", "at /grid/1/1: type must be number, but is null"},
        {R"({"piece": null})", "at /piece: cannot use value() with null"},
        {R"({"ratio": 1e400})", "at the top level: number overflow parsing '1e400'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto result = JsonCodec::Read<Layout>(c.text);
        // Compares the whole text, so a change in the wording of a message breaks this test; a
        // successful read must leave the error empty.
        EXPECT_EQ(result.error(), c.error);
    }
    const Layout layout = JsonCodec::Read<Layout>(cases[0].text).value();
    EXPECT_EQ(layout.ratio, 2.0);
    EXPECT_EQ(layout.corners, (std::array<int, 3>{1, 2, 3}));
    EXPECT_EQ(layout.named.at("x"), Piece{}) << "a record in a map keeps its own defaults";
}

TEST(JsonCodecTest, WriteGivesCompactTextWithKeysInOrder) {
    Stage stage;
    // The string is split after \xff because a following d would be read as another digit of the
    // hex escape. The speed 0.1f is written with the digits of its exact value as a double, hence
    // 0.10000000149011612.
    stage.trains = {{{{2,
                       "r\xff"
                       "d"}},
                     0.1f}};
    EXPECT_EQ(JsonCodec::Write(stage),
              R"({"bonus":{"color":"grey","variant":-1},"name":"unnamed","rush":false,"stars":3,)"
              R"("trains":[{"pieces":[{"color":"r)"
              "\xef\xbf\xbd"
              R"(d","variant":2}],"speed":0.10000000149011612}]})")
        << "invalid UTF-8 is written as U+FFFD";
    Layout layout;
    // Given as b, a but written as a, b. Record keys are sorted in the same way, whatever order
    // the fields were declared in.
    layout.named = {{"b", {}}, {"a", {1, "x"}}};
    layout.grid = {{}, {1, 2}};
    EXPECT_EQ(
        JsonCodec::Write(layout),
        R"({"corners":[0,0,0],"grid":[[],[1,2]],"named":{"a":{"color":"x","variant":1},)"
        R"("b":{"color":"grey","variant":-1}},"on":true,"piece":{"color":"grey","variant":-1},"ratio":0.5})");
    EXPECT_EQ(JsonCodec::Read<Layout>(JsonCodec::Write(layout)).value(), layout);
}

TEST(JsonCodecTest, ParseKeepsNumberKindsAndTheLastOfARepeatedKey) {
    JsonValue document;
    std::string error;
    ASSERT_TRUE(
        JsonCodec::Parse(R"({"b": 1, "a": -2, "b": 2.5, "c": [true, null, "x", 3]})", document, error));
    const JsonValue::Object& members = *document.IfObject();
    // Four keys are given but "b" occurs twice, which leaves three members. They are held in key
    // order, so "a" comes first although the text starts with "b".
    ASSERT_EQ(members.size(), 3u);
    EXPECT_EQ(members[0].first, "a");
    // The tree keeps three kinds of number apart: -2 is a signed integer, 3 an unsigned one and
    // 2.5 a float.
    EXPECT_EQ(*members[0].second.IfInteger(), -2);
    EXPECT_EQ(*document.Find("b")->IfFloat(), 2.5) << "the last value of a key given twice";
    const JsonValue::Array& list = *document.Find("c")->IfArray();
    EXPECT_EQ(*list[0].IfBoolean(), true);
    EXPECT_TRUE(list[1].IsNull());
    EXPECT_EQ(*list[2].IfString(), "x");
    EXPECT_EQ(*list[3].IfUnsigned(), 3u);
    EXPECT_EQ(JsonCodec::Read<Stage>(R"({"stars": 1, "stars": 2})").value().stars, 2);

    // Parses into the same document, so members and list, which refer into the old tree, must not
    // be used after this call.
    EXPECT_FALSE(JsonCodec::Parse("[1,", document, error));
    EXPECT_TRUE(error.starts_with("at byte 4: ")) << error;
}

// A parser or destructor that called itself for each level would need a million stack frames. The
// outermost bracket is the trains array and its element 0 is another array where a record belongs,
// so Read fails right there, but only after the whole tree has been built, and that tree must then
// be released. The second part does the same with a document the test owns, released at the end of
// the scope.
TEST(JsonCodecTest, DeeplyNestedTextReadsAndIsReleasedWithoutExhaustingTheStack) {
    constexpr std::size_t kDepth = 1'000'000;
    const std::string text = R"({"trains": )" + std::string(kDepth, '[') + std::string(kDepth, ']') + "}";
    EXPECT_EQ(JsonCodec::Read<Stage>(text).error(), "at /trains/0: cannot use value() with array");
    JsonValue document;
    std::string error;
    EXPECT_TRUE(JsonCodec::Parse(text, document, error)) << error;
}

}  // namespace
}  // namespace platform
