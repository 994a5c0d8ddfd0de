// The bump forecast held against the real walks in the booted scene: a group is dropped as the drop
// check places it, and whom its walkers then touch is what the forecast named just before.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "pieces/BumpForecast.h"
#include "pieces/Drags.h"
#include "pieces/Drops.h"
#include "platform/scene/Object.h"
#include "screens/UIGameplay.h"
#include "stages/Json.h"
#include "support/GameFixture.h"

namespace {

using game::BumpForecast;
using game::Drags;
using platform::Object;

class BumpForecastTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        store.SetInt("Tutorial", 1);
        GameFixture::SetUp();
        // A column of two (variant 3) and a row of two (variant 2); bystanders on seats 1 and 15.
        StartStageWithFirstTrain(1, {{3, 2},
                                     {0, 1, 1, 1, 1, 1, 1, 1, 1, 1},
                                     {1, 1, 1, 1, 0, 1, 1, 1, 1, 1},
                                     {1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
                                     2});
        forecast = BumpForecast::Instance;
        ASSERT_NE(forecast, nullptr);
    }
    bool Free(int seat) {
        auto& taken = record().whereToDrop;
        return std::find(taken.begin(), taken.end(), gm().gridDrops[static_cast<size_t>(seat - 1)]) ==
               taken.end();
    }
    /// Drops `group` on `seats` as the drop check places it, and waits until everybody sits.
    void Drop(Drags& group, const std::vector<int>& seats) {
        record().whereToDropTemp.clear();
        for (int n : seats) record().whereToDropTemp.push_back(gm().gridDrops[static_cast<size_t>(n - 1)]);
        group.Up();
        ASSERT_TRUE(group.isPlaced);
        ASSERT_TRUE(RunUntil([this] { return gm().checkDrop == gm().hasArrived && gm().canUndo; }, 30));
    }
    int Penalties() { return game::UIManager::Instance()->uiGameplay->undoCount; }
    static std::set<std::string> Names(const std::vector<Object*>& people) {
        std::set<std::string> names;
        for (const Object* p : people)
            names.insert(p->name + " of " + p->transform().parent()->gameObject().name);
        return names;
    }

    BumpForecast* forecast = nullptr;
};

TEST_F(BumpForecastTest, AWalkThroughASeatedColumnBrushesWhomTheForecastNamed) {
    // The column sits in front of the right-hand door; the row goes behind it, through that door.
    for (int seat : {9, 10, 20, 30}) ASSERT_TRUE(Free(seat)) << "seat " << seat;
    Drags& column = GroupOfVariant(3);
    Drags& row = GroupOfVariant(2);
    BumpForecast::Forecast first = forecast->ForecastDrop(column, {20, 30});
    EXPECT_EQ(first.count(), 0) << "nobody sits on the way yet";
    Drop(column, {20, 30});
    EXPECT_TRUE(forecast->brushedBy(column).empty());

    BumpForecast::Forecast said = forecast->ForecastDrop(row, {9, 10});
    ASSERT_GE(said.count(), 1);
    for (Object* person : said.people)
        EXPECT_NE(std::find(column.child.begin(), column.child.end(), person), column.child.end())
            << person->name << ": only the column stands in the way";
    EXPECT_TRUE(said.penalty) << "they stand between the door and the row's seats";
    const int before = Penalties();
    Drop(row, {9, 10});
    EXPECT_EQ(Names(forecast->brushedBy(row)), Names(said.people));
    EXPECT_EQ(Penalties(), before + 1) << "the forecast penalty is the one the walk cost";
}

TEST_F(BumpForecastTest, AWalkPastNobodyIsForecastClearAndBrushesNobody) {
    for (int seat : {2, 3, 20, 30}) ASSERT_TRUE(Free(seat)) << "seat " << seat;
    Drags& column = GroupOfVariant(3);
    Drags& row = GroupOfVariant(2);
    Drop(column, {20, 30});
    // Far from the column, through the left-hand door, round the bystander's seat by it.
    BumpForecast::Forecast said = forecast->ForecastDrop(row, {2, 3});
    EXPECT_EQ(said.count(), 0);
    EXPECT_FALSE(said.penalty);
    const int before = Penalties();
    Drop(row, {2, 3});
    EXPECT_TRUE(forecast->brushedBy(row).empty());
    EXPECT_EQ(Penalties(), before);
}

}  // namespace
