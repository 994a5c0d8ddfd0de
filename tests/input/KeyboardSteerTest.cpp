// Steering with the keyboard: the arrow keys and WASD pick up, move and drop the HUD's selected piece
// as the joystick does, and the joystick's value wins while a finger holds it.
#include <gtest/gtest.h>

#include "input/JoystickFixture.h"
#include "input/MoveAxes.h"

namespace {

using input_testing::JoystickFixture;
using platform::Key;
using platform::Vec2;
using platform::Vec3;

// Keys are injected into the real input queue, and the tests watch which piece KeyboardSteer
// holds, the shared isDrag flag and the piece's position. Holding a key picks up the HUD's current
// piece, fixed steps move it, and releasing the last key drops it. Expected distances are computed
// from the fixed steps that really ran, because a frame need not contain exactly one.
class KeyboardSteering : public JoystickFixture {
protected:
    void Hold(Key k, bool down) {
        input().InjectKey(k, down);
        Step();
    }
};

TEST_F(KeyboardSteering, AHeldKeyPicksThePieceUpMovesItEveryFixedStepAndLettingGoDropsIt) {
    Vec3 home = PiecePosition();
    Hold(Key::D, true);
    EXPECT_EQ(steer->steered(), piece);
    EXPECT_TRUE(gm->isDrag);
    // Measured from after the pick-up frame, so any movement in that frame does not count. From
    // here each fixed step adds 0.1, so 8 steps would give 0.8.
    Vec3 before = PiecePosition();
    long steps = FixedSteps();
    Step(8);
    EXPECT_NEAR(PiecePosition().x - before.x, 0.1f * (FixedSteps() - steps), 1e-4f);
    EXPECT_FLOAT_EQ(PiecePosition().z, before.z);

    input().InjectKey(Key::Up, true);  // a second key joins: the piece goes diagonally
    Step();
    before = PiecePosition();
    steps = FixedSteps();
    Step(4);
    EXPECT_NEAR(PiecePosition().z - before.z, 0.1f * (FixedSteps() - steps), 1e-4f);

    input().InjectKey(Key::D, false);
    Step();
    EXPECT_TRUE(gm->isDrag) << "one key is still held";
    Hold(Key::Up, false);
    EXPECT_EQ(steer->steered(), nullptr);
    EXPECT_FALSE(gm->isDrag);
    EXPECT_EQ(PiecePosition(), home) << "no cells under it: sent home";
}

TEST_F(KeyboardSteering, KeysStandAsideWhenThereIsNothingTheyMayPickUp) {
    struct Case {
        const char* name;
        bool gameplay, placed, heldElsewhere;
        float timeScale;
    };
    // Each row breaks a single condition and leaves the others favourable, so a failure points at
    // the check that is missing.
    const Case cases[] = {
        {"play is not open", false, false, false, 1},
        {"the selected piece is placed", true, true, false, 1},
        {"another piece is held", true, false, true, 1},
        {"the game is paused", true, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gm->isGameplay = c.gameplay;
        piece->isPlaced = c.placed;
        // Only the flag is raised, no second piece is really held: the flag alone must keep the
        // keys away.
        gm->isDrag = c.heldElsewhere;
        scene().time().timeScale = c.timeScale;
        Vec3 at = PiecePosition();
        Hold(Key::Right, true);
        EXPECT_EQ(steer->steered(), nullptr);
        EXPECT_EQ(PiecePosition(), at);
        Hold(Key::Right, false);
        // In the third case the flag must still be true after the key goes up, since clearing it
        // would end a hold that belongs to someone else.
        EXPECT_EQ(gm->isDrag, c.heldElsewhere) << "nothing let go that the keys did not pick up";
    }
}

TEST_F(KeyboardSteering, TheJoysticksValueWinsWhileAFingerHoldsIt) {
    // No frame runs here, so the key and the touch arrive together in the frame that Press steps.
    input().InjectKey(Key::Right, true);
    Press(centre);
    // 25 pixels left of a 50 pixel range is -0.5, which moves the piece by -0.05 per fixed step.
    // The right key added on top would turn that into a move to the right.
    MoveTo(centre + Vec2{-25, 0});
    EXPECT_FLOAT_EQ(game::MoveAxis(scene(), "Horizontal"), -0.5f);
    Vec3 before = PiecePosition();
    long steps = FixedSteps();
    Step(5);
    EXPECT_NEAR(PiecePosition().x - before.x, -0.05f * (FixedSteps() - steps), 1e-4f)
        << "the stick steers, once per fixed step, and the keys add nothing";

    Lift(centre + Vec2{-25, 0});
    EXPECT_EQ(scene().axes().Get("Horizontal"), 0) << "the released joystick reads 0";
    EXPECT_FLOAT_EQ(game::MoveAxis(scene(), "Horizontal"), 1) << "and the keys are heard again";
    EXPECT_FLOAT_EQ(game::MoveAxis(scene(), "Vertical"), 0);
    // The drop and the new pick-up do not share a frame, so the keys get one more to take the
    // piece again.
    Step();
    EXPECT_EQ(steer->steered(), piece) << "a key still held picks the piece up again";
}

TEST_F(KeyboardSteering, APieceLetGoByAnArrowHandsTheKeysToTheNewSelection) {
    game::Drags& second = AddPiece("Piece1", {-4, 0, -3});
    Step();
    Hold(Key::Left, true);
    ASSERT_EQ(steer->steered(), piece);
    // What an arrow does: the piece it selected before is let go, the next one is selected.
    piece->Up();
    // AddPiece appends to the HUD's list, so index 1 is the second piece.
    hud->current = 1;
    Step();
    EXPECT_EQ(piece->transform().position(), piece->originalPosition) << "the dropped piece stays home";
    EXPECT_EQ(steer->steered(), &second);
    Vec3 before = second.transform().position();
    Step(3);
    // Only the direction is checked: the left key, held all along, now moves the new piece without
    // being pressed again.
    EXPECT_LT(second.transform().position().x, before.x);
    Hold(Key::Left, false);
    EXPECT_FALSE(gm->isDrag);
}

}  // namespace
