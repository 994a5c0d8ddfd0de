// The tutorial of the first stage ever played, on the real game: a player who copies the hand's
// gesture with the real pointer places the group the hand shows on the first try, and the words
// leave the seats and the waiting groups in sight. Run on the reference phone and a narrow one.
#include <gtest/gtest.h>

#include <string>

#include "pieces/Drags.h"
#include "pieces/Drops.h"
#include "platform/render/Camera.h"
#include "platform/render/ScreenBounds.h"
#include "platform/ui/RectTransform.h"
#include "screens/TutorialHand.h"
#include "screens/UIGameplay.h"
#include "support/GameFixture.h"

namespace content_testing {
namespace {

using platform::UiRect;
using platform::Vec2;

struct Phone {
    int width, height;
};

class TutorialGesture : public testing_support::GameFixture, public testing::WithParamInterface<Phone> {
protected:
    void SetUp() override {
        input().SetScreenSize(GetParam().width, GetParam().height);
        GameFixture::SetUp();  // nothing stored: this device has never seen the tutorial
        StartStage(1);
        ui = game::UIManager::Instance();
        ASSERT_TRUE(ui->tutorial->activeSelf());
        hand = ui->tutorial->GetComponentInChildren<game::TutorialHand>();
        ASSERT_NE(hand, nullptr);
        RunSeconds(0.5);
    }

    /// A real drag: press, the pointer carried along in even steps, release.
    void Drag(Vec2 from, Vec2 to, int frames = 24) {
        input().InjectMouseMove(from);
        input().InjectMouseButton(0, true);
        Step();
        for (int i = 1; i <= frames; ++i) {
            input().InjectMouseMove(from +
                                    (to - from) * (static_cast<float>(i) / static_cast<float>(frames)));
            Step();
        }
        Step(2);
        input().InjectMouseButton(0, false);
        Step();
    }

    game::UIManager* ui = nullptr;
    game::TutorialHand* hand = nullptr;
};

TEST_P(TutorialGesture, CopyingTheHandPlacesTheGroupOnTheSeatsItShows) {
    ASSERT_TRUE(hand->ready) << "the hand has no group to show";
    game::Drags* group = game::TutorialHand::WaitingGroup();
    ASSERT_NE(group, nullptr);
    const std::vector<int> seats = hand->seats;
    ASSERT_EQ(seats.size(), group->child.size());
    // The real gesture is short: the ghosts ride ahead of the finger, far less than the way to the seats.
    const Vec2 move = hand->to - hand->from;
    EXPECT_LT(move.Length(), 0.25f * static_cast<float>(GetParam().height)) << "the finger travels too far";

    Drag(hand->from, hand->to);

    EXPECT_FALSE(ui->tutorial->activeSelf()) << "the first touch ends the tutorial";
    ASSERT_TRUE(group->isPlaced) << "the hand's gesture did not place the group";
    ASSERT_EQ(group->whereTo.size(), seats.size());
    for (size_t i = 0; i < seats.size(); ++i)
        EXPECT_EQ(group->whereTo[i], gm().gridDrops[static_cast<size_t>(seats[i] - 1)]) << "person " << i;
}

// A player who reads "onto the seats" as "carry the people onto the seats" takes the group so far that
// its previews pass the seats, and the drop is refused: the hand comes back once to show the short
// move again, and copying it then places the group.
TEST_P(TutorialGesture, TheFirstRefusedDropShowsTheHandAgain) {
    game::Drags* group = game::TutorialHand::WaitingGroup();
    ASSERT_NE(group, nullptr);
    const platform::Camera& camera = *platform::Camera::main(scene());
    auto onScreen = [&](platform::Vec3 p) {
        const platform::Vec3 s = camera.WorldToScreenPoint(p);
        return Vec2{s.x, s.y};
    };
    const Vec2 personToSeat =
        onScreen(gm().gridDrops[static_cast<size_t>(hand->seats[0] - 1)]->transform().position()) -
        onScreen(group->child[0]->transform().position());
    const Vec2 from = hand->from;

    Drag(from, from + personToSeat);
    ASSERT_FALSE(group->isPlaced) << "carrying the people onto the seats was accepted";
    EXPECT_TRUE(ui->tutorial->activeSelf()) << "the refusal did not bring the hand back";
    RunSeconds(1.5);  // the group walks home
    ASSERT_TRUE(hand->ready);

    Drag(from, from + personToSeat);
    ASSERT_FALSE(group->isPlaced);
    EXPECT_FALSE(ui->tutorial->activeSelf()) << "the hand comes back for the first refusal only";
    RunSeconds(1.5);

    Drag(hand->from, hand->to);
    EXPECT_TRUE(group->isPlaced);
}

TEST_P(TutorialGesture, TheWordsCoverNoSeatAndNoWaitingPerson) {
    platform::Object* band = ui->tutorial->transform().Find("Band")
                                 ? &ui->tutorial->transform().Find("Band")->gameObject()
                                 : nullptr;
    ASSERT_NE(band, nullptr);
    const UiRect words = platform::RectTransform::Of(*band).screenRect();
    const platform::Camera& camera = *platform::Camera::main(scene());
    auto under = [&](platform::Object& o) {
        platform::ScreenBox b = platform::ProjectedBounds(camera, o);
        return !UiRect::Intersect(words, {b.min, b.max}).empty();
    };
    for (size_t i = 0; i < gm().gridDrops.size(); ++i)
        EXPECT_FALSE(under(gm().gridDrops[i]->gameObject())) << "seat " << i + 1;
    for (platform::Object* piece : ui->uiGameplay->pieces)
        for (platform::Object* person : piece->GetComponent<game::Drags>()->child)
            EXPECT_FALSE(under(*person)) << piece->name;
}

INSTANTIATE_TEST_SUITE_P(Phones, TutorialGesture, testing::Values(Phone{1080, 1920}, Phone{1080, 2400}),
                         [](const testing::TestParamInfo<Phone>& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace content_testing
