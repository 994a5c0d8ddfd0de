// The view comes back, on the booted game with the real pointer and wheel: a pan by a press that holds
// no group stays while the player looks around, and eases home (every seat on the screen) as soon as a
// group is picked up or the next train opens play; while a group is held, zooming in with the wheel
// never pushes a seat its previews are over off the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pieces/Drags.h"
#include "pieces/DropCheck.h"
#include "pieces/Drops.h"
#include "platform/render/Camera.h"
#include "screens/UIGameplay.h"
#include "stages/Json.h"
#include "support/GameFixture.h"
#include "support/HoldPath.h"

namespace content_testing {
namespace {

using game::Drags;
using platform::Object;
using platform::Vec2;
using platform::Vec3;

class ViewComesBack : public testing_support::SeenTutorialFixture {
protected:
    void SetUp() override {
        SeenTutorialFixture::SetUp();
        StartStage(12);
    }
    platform::Camera& Cam() { return *platform::Camera::main(scene()); }
    bool OnScreen(const game::Drops& seat) {
        Vec3 p = Cam().WorldToScreenPoint(seat.transform().position());
        return p.x >= 0 && p.x <= 1080 && p.y >= 0 && p.y <= 1920;
    }
    /// The seats off the screen, by number ("" when all 30 show).
    std::string SeatsOffScreen() {
        std::string off;
        for (size_t i = 0; i < gm().gridDrops.size(); ++i)
            if (!OnScreen(*gm().gridDrops[i])) off += " " + std::to_string(i + 1);
        return off;
    }
    Drags& Group(size_t k) {
        return *game::UIManager::Instance()->uiGameplay->pieces.at(k)->GetComponent<Drags>();
    }
    Vec2 Screen(Vec3 world) {
        Vec3 p = Cam().WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    /// A press on a free stretch of the train's floor (no group there), dragged `by` pixels, let go.
    void PanBy(Vec2 by) {
        Vec2 from = Screen(gm().gridDrops[14]->transform().position());
        input().InjectMouseMove(from);
        input().InjectMouseButton(0, true);
        Step();
        for (int i = 1; i <= 10; ++i) {
            input().InjectMouseMove(from + by * (static_cast<float>(i) / 10));
            Step();
        }
        input().InjectMouseButton(0, false);
        Step();
    }
    /// Presses group `k` and carries its first preview over the floor point `at`; the pointer stays down.
    void Hold(Drags& group, Vec3 at) {
        testing_support::HoldPath::Over(scene(), group, at).Carry(input(), 10, [this] { Step(); });
    }
};

TEST_F(ViewComesBack, APanStaysWhileThePlayerLooksAroundAndEasesHomeWhenAGroupIsPickedUp) {
    ASSERT_EQ(SeatsOffScreen(), "") << "the opening view shows every seat";
    PanBy({-600, 0});
    RunSeconds(2);
    ASSERT_NE(SeatsOffScreen(), "") << "the pan looked beyond the train's first seats";

    Drags& group = Group(0);
    Hold(group, gm().gridDrops[14]->transform().position());
    RunSeconds(0.5);
    EXPECT_EQ(SeatsOffScreen(), "") << "seats left off the screen with a group in hand";
    EXPECT_NEAR(Cam().transform().position().x, 0, 1e-3);
    EXPECT_FLOAT_EQ(Cam().orthographicSize, 16);
    // The group stayed under the finger while the view moved: its previews are over the seats.
    EXPECT_TRUE(game::DropCheck::Of(group).overTrain());
    input().InjectMouseButton(0, false);
    Step();
}

TEST_F(ViewComesBack, TheNextTrainOpensPlayWithEverySeatInView) {
    PanBy({-600, 300});
    input().InjectWheel(40);  // and zoomed in
    Step();
    ASSERT_NE(SeatsOffScreen(), "");
    // The train leaves as when its last group sits.
    record().moved = game::Json::Instance->limitPlace;
    stages().MiniStageClear();
    ASSERT_TRUE(RunUntil([this] { return gm().isGameplay; }, 20));
    RunSeconds(0.5);
    EXPECT_EQ(SeatsOffScreen(), "");
}

TEST_F(ViewComesBack, TheWheelNeverPushesASeatThatAPreviewIsOverOffTheScreen) {
    // The group waiting lowest on the screen, held with its previews on the far row: the finger is far
    // below the previews, which zooming in pushes up past the top of the screen.
    Drags* group = &Group(0);
    for (Object* piece : game::UIManager::Instance()->uiGameplay->pieces)
        if (piece && piece->activeInHierarchy() &&
            Screen(piece->transform().position()).y < Screen(group->transform().position()).y)
            group = piece->GetComponent<Drags>();
    Hold(*group, gm().gridDrops[7]->transform().position());
    RunSeconds(0.5);
    ASSERT_TRUE(game::DropCheck::Of(*group).overTrain());
    input().InjectWheel(100);  // all the way in
    Step(3);
    EXPECT_LT(Cam().orthographicSize, 16) << "the wheel still zooms with a group in hand";
    // The group stays under the finger as the view narrows, so its previews come over other seats.
    auto seats = game::DropCheck::Of(*group).seats;
    ASSERT_TRUE(game::DropCheck::Of(*group).overTrain());
    for (size_t i = 0; i < seats.size(); ++i) {
        if (seats[i]) {
            EXPECT_TRUE(OnScreen(*seats[i])) << "preview " << i << "'s seat " << seats[i]->gameObject().name;
        }
    }
    input().InjectMouseButton(0, false);
    Step();
}

}  // namespace
}  // namespace content_testing
