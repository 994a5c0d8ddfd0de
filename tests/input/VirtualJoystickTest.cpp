// The HUD's joystick through real touches: it picks up, steers and drops the selected piece, publishes
// its axes while it is on, follows the finger within its range, and a resting finger keeps steering.
#include <gtest/gtest.h>

#include <cmath>

#include "input/JoystickFixture.h"
#include "input/MoveAxes.h"
#include "platform/scene/Component.h"

namespace {

using input_testing::JoystickFixture;
using platform::Object;
using platform::Vec2;
using platform::Vec3;

// Touches or a mouse press, drag and release the on-screen stick, and the tests compare the
// published axes, the stick and base positions and the world position of the bound piece. A press
// binds the HUD's current piece and picks it up, deflection divided by the range gives the axes,
// and a release resets the stick before dropping the piece. The piece moves by 0.1 times the axes,
// once per drag event while the finger moves and once per fixed step while it rests. Tests of
// resting movement therefore count fixed steps, while tests of dragging count events.
constexpr float kRange = 50;  // the joystick's default MovementRange, in pixels on this screen

class Joystick : public JoystickFixture {};

void ExpectNear(Vec2 got, Vec2 want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
}

TEST_F(Joystick, PressAndReleaseWithoutMovingPicksThePieceUpAndLetsItGoUnmoved) {
    Vec3 home = PiecePosition();
    // The joystick registers its axes when it is switched on, which the fixture has done by now,
    // so they exist before any touch.
    ASSERT_TRUE(scene().axes().IsRegistered("Horizontal"));
    ASSERT_TRUE(scene().axes().IsRegistered("Vertical"));

    Press(centre);
    EXPECT_TRUE(joystick->pressed());
    EXPECT_EQ(joystick->drag, piece) << "the press binds the selected piece";
    EXPECT_TRUE(gm->isDrag) << "and picks it up";
    Step(10);  // the finger rests: the piece is steered by axes of 0
    EXPECT_EQ(PiecePosition(), home);
    EXPECT_TRUE(piece->isActive);

    Lift(centre);
    EXPECT_FALSE(joystick->pressed());
    EXPECT_FALSE(gm->isDrag) << "the release dropped it";
    EXPECT_FALSE(piece->isActive);
    EXPECT_EQ(PiecePosition(), home);
    EXPECT_EQ(Horizontal(), 0);
    EXPECT_EQ(Vertical(), 0);
    EXPECT_EQ(joystick->drag, piece) << "the last piece stays bound";
}

TEST_F(Joystick, AFingerRestingAtFullRightDeflectionMovesThePieceATenthPerFixedStep) {
    Press(centre);
    // 100 pixels is twice the range, so the axis is capped at 1 instead of reading 2.
    MoveTo(centre + Vec2{2 * kRange, 0});
    EXPECT_FLOAT_EQ(Horizontal(), 1);
    EXPECT_FLOAT_EQ(Vertical(), 0);
    Vec3 before = PiecePosition();
    long steps = FixedSteps();

    Step(12);  // resting
    long rested = FixedSteps() - steps;
    // Guards the next check: with no fixed steps run, an expected distance of 0 would pass without
    // any steering.
    ASSERT_GE(rested, 12);
    EXPECT_NEAR(PiecePosition().x - before.x, 0.1f * rested, 1e-4f);
    EXPECT_FLOAT_EQ(PiecePosition().z, before.z);
    EXPECT_FLOAT_EQ(PiecePosition().y, before.y);
}

TEST_F(Joystick, EveryDragEventSteersOnce) {
    Press(centre);
    Vec3 before = PiecePosition();
    // Every call injects one move and runs one frame, so there are four drag events. Their axis
    // values add up to -2.0, which makes -0.2 world units in total; extra resting steps would make
    // it more.
    for (int i = 1; i <= 4; ++i) MoveTo(centre + Vec2{0, -10.0f * i});  // moving: no resting steps
    // Down by 10, 20, 30 and 40 pixels: -0.2, -0.4, -0.6, -0.8 on the vertical axis, 0.1 world units each.
    EXPECT_NEAR(PiecePosition().z - before.z, -0.1f * (0.2f + 0.4f + 0.6f + 0.8f), 1e-4f);
    EXPECT_FLOAT_EQ(PiecePosition().x, before.x);
}

TEST_F(Joystick, AHorizontalOnlyStickKeepsItsHeightAndAZeroVerticalAxis) {
    joystick->JoystickMoveAxis = game::ControlMovementDirection::Horizontal;
    Press(centre);
    Vec3 before = PiecePosition();
    // The vertical 40 is dropped, leaving 30 of 50 pixels: an axis of 0.6 and one drag event of
    // 0.06 world units.
    MoveTo(centre + Vec2{30, 40});
    ExpectNear(StickScreen(), centre + Vec2{30, 0}, "stick");
    EXPECT_FLOAT_EQ(Horizontal(), 0.6f);
    EXPECT_EQ(Vertical(), 0);
    EXPECT_FLOAT_EQ(PiecePosition().z, before.z);
    EXPECT_NEAR(PiecePosition().x - before.x, 0.06f, 1e-5f);
}

TEST_F(Joystick, AFingerBeyondTheRangeDragsTheBaseOrHoldsTheStickOnTheRim) {
    struct Case {
        bool moveBase;
        Vec2 stick;  // offsets from the resting middle
        Vec2 base;
    };
    // The finger goes 100 pixels out along (0.6, 0.8), twice the range.
    const Vec2 finger{60, 80};
    // In both rows the stick ends (30, 40) away from the base, which is exactly 50 pixels. That
    // gives the same axes, 0.6 and 0.8, whether the base moved or not.
    const Case cases[] = {
        {true, finger, Vec2{30, 40}},   // the base follows, the stick stays under the finger
        {false, Vec2{30, 40}, Vec2{}},  // the stick stays on the rim, the base where it was
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moveBase ? "MoveBase" : "no MoveBase");
        joystick->MoveBase = c.moveBase;
        Press(centre);
        MoveTo(centre + finger);
        ExpectNear(StickScreen(), centre + c.stick, "stick");
        ExpectNear(BaseScreen(), centre + c.base, "base");
        EXPECT_NEAR(Horizontal(), 0.6f, 1e-5f);
        EXPECT_NEAR(Vertical(), 0.8f, 1e-5f);
        EXPECT_NEAR(std::hypot(Horizontal(), Vertical()), 1, 1e-5f) << "full deflection, no more";
        // The release puts stick and base back, so the next case again starts from the resting
        // middle.
        Lift(centre + finger);
    }
}

TEST_F(Joystick, AFullDiagonalGivesEachAxisOneOverTheRootOfTwo) {
    Press(centre);
    // The offset is shortened as a whole, keeping its direction. Capping each axis by itself would
    // give -1 and 1, a diagonal faster than a straight push.
    MoveTo(centre + Vec2{-300, 300});
    EXPECT_NEAR(Horizontal(), -0.70711f, 1e-4f);
    EXPECT_NEAR(Vertical(), 0.70711f, 1e-4f);
}

// Records, when the piece lets its ghost go (inside the drop), what the joystick shows at that moment.
struct DropWitness : platform::Component {
    // Runs while the drop is still in progress, which lets the test see the order of the release;
    // after the frame, both orders would look the same.
    void OnDisable() override {
        if (!armed) return;
        seen = true;
        horizontal = scene().axes().Get("Horizontal");
        vertical = scene().axes().Get("Vertical");
        auto* j = scene().FindObjectOfType<game::VirtualJoystick>();
        stick = j->Stick->GetComponent<platform::RectTransform>()->anchoredPosition;
        base = j->JoystickBase->GetComponent<platform::RectTransform>()->anchoredPosition;
    }
    // The ghost is also switched off during setup, and that call must not be recorded, so the
    // witness ignores everything until armed.
    bool armed = false, seen = false;
    // The axes start at 1, so a value that was never recorded cannot pass for the expected 0.
    float horizontal = 1, vertical = 1;
    Vec2 stick{-1, -1}, base{-1, -1};
};

TEST_F(Joystick, TheReleaseResetsStickBaseAndAxesBeforeThePieceIsDropped) {
    // A piece with one ghost, selected, and started before it is pressed.
    piece = &AddPiece("Piece1", {-2, 0, -3});
    Object& ghost = scene().CreateObject("Ghost", &piece->transform());
    // Being in this list is what makes the piece show the ghost on pick-up and hide it on the
    // drop; being a child object is not enough for the test.
    piece->ghost.push_back(&ghost);
    auto& witness = ghost.AddComponent<DropWitness>();
    ghost.SetActive(false);
    hud->current = 1;
    Step();
    // Taken before the press, in the same anchored coordinates that the witness records.
    Vec2 stickRest = StickRect().anchoredPosition, baseRest = BaseRect().anchoredPosition;

    Press(centre + Vec2{20, 10});  // snaps under the finger
    MoveTo(centre + Vec2{120, -60});
    ASSERT_TRUE(ghost.activeSelf()) << "the pick-up shows the ghosts";
    // Armed after the pick-up and before the release, so the next time the ghost is disabled is
    // the drop.
    witness.armed = true;
    Lift(centre + Vec2{120, -60});

    ASSERT_TRUE(witness.seen) << "the drop hid the ghost";
    EXPECT_EQ(witness.horizontal, 0);
    EXPECT_EQ(witness.vertical, 0);
    ExpectNear(witness.stick, stickRest, "stick at the drop");
    ExpectNear(witness.base, baseRest, "base at the drop");
    EXPECT_EQ(PiecePosition(), piece->originalPosition) << "no cells under it: sent home";
}

TEST_F(Joystick, SwitchingItOffTakesItsAxesOutOfTheRegistryAndOnPutsThemBack) {
    Press(centre);
    MoveTo(centre + Vec2{30, 0});
    ASSERT_FLOAT_EQ(Horizontal(), 0.6f);
    ASSERT_FLOAT_EQ(game::MoveAxis(scene(), "Horizontal"), 0.6f);

    // The finger is still down here, so the joystick has to let go without a release event.
    joystick->SetEnabled(false);
    EXPECT_FALSE(scene().axes().IsRegistered("Horizontal"));
    EXPECT_FALSE(scene().axes().IsRegistered("Vertical"));
    // A name that is not registered reads as 0, so the old 0.6 does not linger.
    EXPECT_EQ(Horizontal(), 0);
    EXPECT_EQ(game::MoveAxis(scene(), "Horizontal"), 0) << "nothing but the idle keyboard is left";
    EXPECT_FALSE(joystick->pressed()) << "a joystick switched off forgets the finger";

    joystick->SetEnabled(true);
    EXPECT_TRUE(scene().axes().IsRegistered("Horizontal"));
    EXPECT_TRUE(scene().axes().IsRegistered("Vertical"));
    EXPECT_EQ(Horizontal(), 0);
    // Ends the touch from before the switch-off, so that the Press below is a new touch of the
    // same finger.
    Lift(centre + Vec2{30, 0});
    Press(centre);
    MoveTo(centre + Vec2{-25, 0});
    EXPECT_FLOAT_EQ(Horizontal(), -0.5f) << "the same axes work again";
}

class RenamedJoystick : public JoystickFixture {
protected:
    // The names have to be in place before the joystick first wakes, because it registers its axes
    // under them at that point. The fixture calls this while the panel is still inactive.
    void Configure(game::VirtualJoystick& j) override {
        j.HorizontalAxisName = "Steer X";
        j.VerticalAxisName = "Steer Y";
    }
};

TEST_F(RenamedJoystick, PublishesUnderItsNamesButNoLongerSteersThePiece) {
    EXPECT_FALSE(scene().axes().IsRegistered("Horizontal"));
    Press(centre);
    Vec3 home = PiecePosition();
    MoveTo(centre + Vec2{100, 0});
    Step(5);
    // The stick itself works as usual: 100 pixels over a range of 50 is capped at 1.
    EXPECT_FLOAT_EQ(scene().axes().Get("Steer X"), 1);
    EXPECT_EQ(PiecePosition(), home) << "the piece reads only \"Horizontal\" and \"Vertical\"";
    EXPECT_TRUE(gm->isDrag) << "though it was picked up";
}

TEST_F(Joystick, APressThatDoesNotSnapMovesTheStickButNotThePieceBoundBefore) {
    // This first press and release leaves the old piece bound, which is the state the second press
    // has to cope with.
    Press(centre);
    Lift(centre);
    ASSERT_EQ(joystick->drag, piece);
    game::Drags& next = AddPiece("Piece1", {-2, 0, -3});
    hud->current = 1;
    // Without snapping, the stick stays where it is and a press 25 pixels off its middle already
    // counts as a deflection of 0.5.
    joystick->SnapsToFinger = false;
    Step();
    // This reads the fixture's first piece, not the newly selected one, so it shows whether the
    // press steered the old binding.
    Vec3 before = PiecePosition();

    Press(centre + Vec2{25, 0});  // the press itself deflects the stick
    EXPECT_FLOAT_EQ(Horizontal(), 0.5f);
    EXPECT_EQ(PiecePosition(), before) << "the piece of the last press is not the one selected now";
    EXPECT_EQ(joystick->drag, &next);
    EXPECT_TRUE(gm->isDrag);
    Lift(centre + Vec2{25, 0});
}

TEST_F(Joystick, APressWithNoSelectedPieceMovesOnlyTheStick) {
    hud->current = 3;  // outside the list
    Press(centre);
    // No earlier press has bound a piece, so there is nothing left over for the stick to steer.
    EXPECT_EQ(joystick->drag, nullptr);
    EXPECT_FALSE(gm->isDrag);
    Vec3 home = PiecePosition();
    MoveTo(centre + Vec2{50, 0});
    Step(5);
    EXPECT_FLOAT_EQ(Horizontal(), 1);
    EXPECT_EQ(PiecePosition(), home);
    Lift(centre + Vec2{50, 0});
}

TEST_F(Joystick, AnotherFingerNeitherTakesNorLetsGoOfTheStick) {
    Press(centre);
    MoveTo(centre + Vec2{25, 0});
    input().InjectTouchDown(1, centre + Vec2{-40, 40});
    Step();
    input().InjectTouchMove(1, centre + Vec2{-90, 40});
    Step();
    // Still 25 of 50 pixels from the first finger; had the second one been followed, the axis
    // would be negative.
    EXPECT_FLOAT_EQ(Horizontal(), 0.5f);
    input().InjectTouchUp(1, centre + Vec2{-90, 40});
    Step();
    EXPECT_TRUE(joystick->pressed());
    EXPECT_TRUE(gm->isDrag);
    Lift(centre + Vec2{25, 0});
    EXPECT_FALSE(joystick->pressed());
}

TEST_F(Joystick, AMouseHeldStillOnTheStickKeepsSteeringOnEveryFixedStep) {
    input().InjectMouseMove(centre);
    input().InjectMouseButton(0, true);
    Step();
    ASSERT_TRUE(joystick->pressed());
    input().InjectMouseMove(centre + Vec2{-100, 0});
    Step();
    // Sampled after the frame with the mouse move, so only steps with a still mouse are measured.
    // At full left deflection, 6 fixed steps would give -0.6.
    Vec3 before = PiecePosition();
    long steps = FixedSteps();
    Step(6);
    EXPECT_NEAR(PiecePosition().x - before.x, -0.1f * (FixedSteps() - steps), 1e-4f);
    input().InjectMouseButton(0, false);
    Step();
    EXPECT_FALSE(joystick->pressed());
}

class HidingJoystick : public JoystickFixture {
protected:
    // Set before the first wake, so base and stick are already hidden when the test starts, before
    // any release has happened.
    void Configure(game::VirtualJoystick& j) override { j.HideOnRelease = true; }
};

TEST_F(HidingJoystick, ShowsBaseAndStickOnlyWhilePressed) {
    // The objects are reached through the joystick's own fields, so they can be checked while
    // inactive.
    Object& base = joystick->JoystickBase->gameObject();
    Object& stick = joystick->Stick->gameObject();
    EXPECT_FALSE(base.activeSelf());
    EXPECT_FALSE(stick.activeSelf());
    Press(centre);
    EXPECT_TRUE(base.activeSelf());
    EXPECT_TRUE(stick.activeSelf());
    Lift(centre);
    EXPECT_FALSE(base.activeSelf());
    EXPECT_FALSE(stick.activeSelf());
}

}  // namespace
