// "Restart stage" on the pause screen, in the real game scene through real taps: the stage starts again
// from its first train with a fresh penalty count and a clear record, and can be played at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/SavedProgress.h"
#include "pieces/Drags.h"
#include "pieces/Drops.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "screens/StarRating.h"
#include "screens/UIGameplay.h"
#include "screens/UIPaused.h"
#include "stages/Json.h"
#include "support/GameFixture.h"
#include "support/ShippedStages.h"

namespace {

using game::Drags;
using game::UIManager;

class Restart : public testing_support::GameFixture {
protected:
    void SetUp() override {
        store.SetInt("Tutorial", 1);  // no overlay over the first stage
        GameFixture::SetUp();
        StartStage(1);
    }
    game::UIManager& ui() { return *UIManager::Instance(); }
    void Tap(platform::Button* button) {
        ASSERT_NE(button, nullptr);
        const platform::Vec2 at = platform::RectTransform::Of(button->gameObject()).screenRect().center();
        platform::Object* hit = platform::UiSystem::Of(scene()).Raycast(at);
        ASSERT_TRUE(hit && (hit == &button->gameObject() || hit->transform().IsChildOf(button->transform())))
            << button->gameObject().name << " is not what the pointer hits";
        input().InjectMouseMove(at);
        input().InjectMouseButton(0, true);
        Step();
        input().InjectMouseButton(0, false);
        Step();
    }
    game::Drops* Cell(int n) { return gm().gridDrops[static_cast<size_t>(n - 1)]; }
    /// The first three seats the train arrived with free.
    std::vector<int> FreeSeats() {
        std::vector<int> seats;
        const auto& taken = record().whereToDrop;
        for (int n = 1; n <= 30 && seats.size() < 3; ++n)
            if (std::count(taken.begin(), taken.end(), Cell(n)) == 0) seats.push_back(n);
        return seats;
    }
    /// A three-person row seated on `seats`.
    Drags& SeatRowOfThree(const std::vector<int>& seats) {
        platform::Object* piece = stages().SpawnPiece(4, {5.3f, -0.5f, -10}, platform::Quat::Identity());
        Step(2);
        Drags& drag = *piece->GetComponent<Drags>();
        record().whereToDropTemp.clear();
        for (int n : seats) record().whereToDropTemp.push_back(Cell(n));
        drag.Up();
        return drag;
    }
    int StarsShown() {
        int n = 0;
        for (platform::Object* s : ui().uiGameplay->starCount) n += s->activeSelf() ? 1 : 0;
        return n;
    }
};

TEST_F(Restart, StartsTheStageAgainFromItsFirstTrainWithNothingCounted) {
    game::UIGameplay& hud = *ui().uiGameplay;
    const std::vector<int> seats = FreeSeats();
    ASSERT_EQ(seats.size(), 3u);
    ASSERT_TRUE(SeatRowOfThree(seats).isPlaced);
    ASSERT_TRUE(RunUntil([this] { return gm().checkDrop == gm().hasArrived && gm().canUndo; }, 30));
    const auto thresholds = game::StarRating::OfStageInPlay();
    ASSERT_TRUE(thresholds);
    for (int bump = 0; bump <= (*thresholds)[0]; ++bump) {  // one more than the third star allows
        ui().PlusUndo();
        ui().StarCountGameplay();
    }
    ASSERT_EQ(StarsShown(), 2);

    Tap(hud.pause);
    ASSERT_EQ(ui().currentState(), UIManager::kPaused);
    Tap(ui().paused->GetComponent<game::UIPaused>()->restart);

    EXPECT_EQ(ui().currentState(), UIManager::kGameplay);
    EXPECT_EQ(scene().time().timeScale, 1);
    EXPECT_EQ(hud.undoCount, 0);
    EXPECT_EQ(StarsShown(), 3);
    EXPECT_EQ(stages().currStage, 0) << "the same stage";
    EXPECT_EQ(game::Json::Instance->train, 1);
    EXPECT_EQ(record().moved, 0);
    EXPECT_TRUE(record().blockPlaced.empty());
    EXPECT_FALSE(game::SavedProgress::LevelClear(&store, testing_support::ShippedStages()))
        << "nothing is stored";

    // The first train comes in again and the same seats take a group again.
    ASSERT_TRUE(RunUntil([this] { return gm().isGameplay; }, 20));
    RunSeconds(1.2);
    for (int n : seats) {
        auto& taken = record().whereToDrop;
        EXPECT_EQ(std::count(taken.begin(), taken.end(), Cell(n)), 0) << "seat " << n << " is free again";
    }
    EXPECT_TRUE(SeatRowOfThree(seats).isPlaced);
    EXPECT_EQ(record().moved, 1);
}

}  // namespace
