// Two fingers on the real game at once, as a phone allows: one holds a group on the platform while the
// other works the stick and the HUD's arrows. The held group stays with its finger, nothing else is
// picked up meanwhile, and the drop records the group that was dropped.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "pieces/PlacementSolver.h"
#include "platform/ui/Button.h"
#include "screens/UIGameplay.h"
#include "soak/Hands.h"
#include "stages/Json.h"
#include "support/GameFixture.h"

namespace {

using game::Drags;
using platform::Object;
using platform::Vec2;
using platform::Vec3;

class TwoFingersTest : public testing_support::GameFixture {
protected:
    static constexpr int kHolding = 0;  ///< the finger on the group (also the phone's mouse)
    static constexpr int kOther = 1;

    void SetUp() override {
        GameFixture::SetUp();
        StartStage(1);
        game::Json& data = *game::Json::Instance;
        ASSERT_GE(data.limitPlace, 2);
        std::vector<int> variants(data.piece.begin(), data.piece.begin() + data.limitPlace);
        auto found = game::PlacementSolver(variants, game::PlacementSolver::FreeSeats(
                                                         data.isPlaced1, data.isPlaced2, data.isPlaced3))
                         .FindPlacement();
        ASSERT_TRUE(found);
        seating = *found;
        // The held group has the most people, so that its seats would also seat the other group.
        held = 0;
        for (size_t k = 1; k < variants.size(); ++k)
            if (seating[k].size() > seating[held].size()) held = k;
        other = held == 0 ? 1 : 0;
        hud = game::UIManager::Instance()->uiGameplay;
    }

    Drags& Piece(size_t slot) { return *stages().pieceList[slot]->GetComponent<Drags>(); }
    int HudIndex(Drags& d) {
        return static_cast<int>(std::find(hud->pieces.begin(), hud->pieces.end(), &d.gameObject()) -
                                hud->pieces.begin());
    }
    void WorkTheStick() {
        Vec2 c = hands.StickCentre();
        hands.Down(kOther, c);
        hands.Frames(2);
        hands.Glide(kOther, c + Vec2{90, 40}, 6);
        hands.Frames(10);  // resting at full deflection: a fixed step steers on every step
        hands.Up(kOther);
        hands.Frames(2);
    }
    void TapArrow() { hands.Tap(kOther, soak::Hands::CentreOf(hud->rightArrow->gameObject())); }

    soak::Hands hands{scene(), [this] { Step(); }};
    game::UIGameplay* hud = nullptr;
    game::PlacementSolver::Placement seating;
    size_t held = 0, other = 1;
};

TEST_F(TwoFingersTest, AGroupHeldByOneFingerStaysWithItWhileTheOtherWorksTheStickAndTheArrows) {
    Drags& group = Piece(held);
    ASSERT_TRUE(hands.Carry(group, seating[held], kHolding));
    ASSERT_TRUE(hands.GhostsOver(group, seating[held]));
    const Vec3 at = group.transform().position();

    // The stick's selection on the held group itself: neither the stick nor an arrow's let-go takes it.
    hud->current = HudIndex(group);
    hud->tempPiece = &group;
    WorkTheStick();
    EXPECT_TRUE(hands.GhostsOver(group, seating[held]))
        << "the stick leaves the held group's ghosts where they are";
    TapArrow();

    EXPECT_EQ(group.transform().position(), at) << "only the finger that holds the group moves it";
    EXPECT_TRUE(group.isActive);
    EXPECT_TRUE(group.held());
    EXPECT_TRUE(hands.GhostsOver(group, seating[held]));
    EXPECT_TRUE(record().blockPlaced.empty());

    hands.Up(kHolding);
    hands.Frames(2);
    ASSERT_TRUE(group.isPlaced);
    EXPECT_EQ(record().blockPlaced, std::vector<Object*>{&group.gameObject()});
    for (size_t i = 0; i < group.whereTo.size(); ++i)
        EXPECT_EQ(group.whereTo[i], gm().gridDrops[static_cast<size_t>(seating[held][i] - 1)]) << i;
}

// Before, the stick picked up its own group while the finger's group was in hand; both groups' ghosts
// then fed one candidate list, and the stick's drop seated its group on the finger's seats while the
// record named the finger's group.
TEST_F(TwoFingersTest, TheStickPicksNothingUpWhileAFingerHoldsAnotherGroup) {
    Drags& group = Piece(held);
    Drags& selected = Piece(other);
    ASSERT_TRUE(hands.Carry(group, seating[held], kHolding));
    hud->current = HudIndex(selected);
    const size_t taken = record().whereToDrop.size();

    WorkTheStick();

    EXPECT_FALSE(selected.isPlaced);
    EXPECT_FALSE(selected.held());
    EXPECT_EQ(selected.transform().position(), selected.originalPosition);
    EXPECT_EQ(record().whereToDrop.size(), taken);
    EXPECT_TRUE(record().blockPlaced.empty());
    EXPECT_EQ(gm().checkDrop, 0);

    hands.Up(kHolding);
    hands.Frames(2);
    ASSERT_TRUE(group.isPlaced);
    EXPECT_EQ(record().blockPlaced, std::vector<Object*>{&group.gameObject()});
    EXPECT_EQ(record().placed, std::vector<int>{static_cast<int>(group.child.size())});
    EXPECT_EQ(gm().checkDrop, static_cast<int>(group.child.size()));

    // With the finger gone the stick picks its group up again.
    hands.Down(kOther, hands.StickCentre());
    hands.Frames(2);
    EXPECT_TRUE(selected.held());
    hands.Up(kOther);
    hands.Frames(2);
    EXPECT_FALSE(gm().isDrag);
}

}  // namespace
