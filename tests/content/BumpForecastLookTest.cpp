// The bump forecast as a player sees it while holding a group with the real pointer: a badge over each
// person its walk would brush and the count beside the previews, gone when the group is let go. With
// BOARDING_SCREEN_PICTURES set to a folder, the moment is kept there as bump-forecast.png.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/screens/BumpCount.h"
#include "content/world/BumpMarks.h"
#include "pieces/BumpForecast.h"
#include "pieces/Drags.h"
#include "pieces/Drops.h"
#include "platform/render/Camera.h"
#include "platform/scene/Object.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/GameFixture.h"
#include "support/HoldPath.h"
#include "support/PictureKeeper.h"

namespace content_testing {
namespace {

using game::Drags;
using platform::Object;
using platform::Vec2;
using platform::Vec3;

class BumpForecastLook : public testing_support::GameFixture {
protected:
    void SetUp() override {
        input().SetScreenSize(1080, 1920);
        store.SetInt("Tutorial", 1);
        GameFixture::SetUp();
        pictures = std::make_unique<testing_support::PictureKeeper>(scene());
        // A column of two (variant 3) and a row of two (variant 2); bystanders on seats 1 and 15.
        StartStageWithFirstTrain(1, {{3, 2},
                                     {0, 1, 1, 1, 1, 1, 1, 1, 1, 1},
                                     {1, 1, 1, 1, 0, 1, 1, 1, 1, 1},
                                     {1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
                                     2});
    }
    void TearDown() override {
        scene_.reset();
        pictures.reset();
    }
    bool Over(Drags& /*held*/, const std::vector<int>& seats) {
        auto& under = record().whereToDropTemp;
        for (int n : seats)
            if (std::find(under.begin(), under.end(), gm().gridDrops[static_cast<size_t>(n - 1)]) ==
                under.end())
                return false;
        return under.size() == seats.size();
    }
    std::vector<Object*> MarksShown() {
        std::vector<Object*> shown;
        for (Object* m : scene().FindObjectOfType<content::BumpMarks>()->marks)
            if (m->activeInHierarchy()) shown.push_back(m);
        return shown;
    }
    content::screens::BumpCountLabel& Label() {
        return *scene().FindObjectOfType<content::screens::BumpCountLabel>();
    }
    /// Presses the group and carries the pointer so that its first ghost comes over `cell`; the pointer
    /// stays down.
    void HoldOver(Drags& group, int cell) {
        Vec3 seat = gm().gridDrops[static_cast<size_t>(cell - 1)]->transform().position();
        testing_support::HoldPath::Over(scene(), group, seat).Carry(input(), 20, [this] { Step(); });
        Step(2);
    }
    Vec2 Screen(Vec3 world) {
        Vec3 p = platform::Camera::main(scene())->WorldToScreenPoint(world);
        return {p.x, p.y};
    }

    std::unique_ptr<testing_support::PictureKeeper> pictures;
};

TEST_F(BumpForecastLook, AHeldGroupShowsWhomItsWalkWouldBrushAndHowMany) {
    Drags& column = GroupOfVariant(3);
    Drags& row = GroupOfVariant(2);
    // Nobody on the way: the count says so, and no badge shows.
    HoldOver(column, 20);
    ASSERT_TRUE(Over(column, {20, 30}));
    EXPECT_TRUE(Label().panel->activeInHierarchy());
    EXPECT_EQ(Label().text->text, "No bumps");
    EXPECT_TRUE(MarksShown().empty());
    input().InjectMouseButton(0, false);
    Step();
    ASSERT_TRUE(column.isPlaced);
    EXPECT_FALSE(Label().panel->activeInHierarchy()) << "the count goes with the drag";
    ASSERT_TRUE(RunUntil([this] { return gm().checkDrop == gm().hasArrived && gm().canUndo; }, 30));

    // Behind the seated column, through its door: a badge over each person named, the count beside.
    HoldOver(row, 9);
    ASSERT_TRUE(Over(row, {9, 10}));
    const game::BumpForecast::Forecast& said = game::BumpForecast::Instance->current();
    ASSERT_EQ(said.piece, &row);
    ASSERT_GE(said.count(), 1);
    EXPECT_EQ(Label().text->text, std::to_string(said.count()) + (said.count() == 1 ? " bump" : " bumps"));
    const std::vector<Object*> marks = MarksShown();
    ASSERT_EQ(marks.size(), static_cast<size_t>(said.count()));
    for (size_t i = 0; i < marks.size(); ++i) {
        Vec3 over = marks[i]->transform().position(), person = said.people[i]->transform().position();
        EXPECT_NEAR(over.x, person.x, 1e-3f);
        EXPECT_NEAR(over.z, person.z, 1e-3f);
        EXPECT_GT(over.y, person.y + 1.5f) << "above the head";
    }
    // Beside the previews, on the screen: left of them, as they stand on the last seats of the row.
    platform::UiRect shown = platform::RectTransform::Of(*Label().panel).screenRect();
    EXPECT_LT(shown.max.x, Screen(row.ghost[0]->transform().position()).x);
    EXPECT_GE(shown.min.x, 0.0f);
    pictures->Keep("bump-forecast", [this] { Step(); });
    input().InjectMouseButton(0, false);
    Step();
    EXPECT_TRUE(MarksShown().empty());
    EXPECT_FALSE(Label().panel->activeInHierarchy());
}

}  // namespace
}  // namespace content_testing
