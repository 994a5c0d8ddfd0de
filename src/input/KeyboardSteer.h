#pragma once
// Steering the HUD's selected piece with the keyboard, as the on-screen joystick does: the first
// steering key (arrows, WASD) picks the piece up (Drags::Down), the piece moves on every fixed step
// while a key is held (Drags::Drag, reading the keys through MoveAxis), and letting the last key go
// drops it (Drags::Up). It stands aside while a joystick is held, while another piece is held by the
// pointer, and while the game is paused (time scale 0). Unlike a press on the stick, a key never
// takes a placed piece back, so a stray key press costs no undo penalty. Sits next to the joystick in the
// HUD, so it is off whenever the HUD is hidden. Main thread only.

#include "platform/scene/Component.h"

namespace game {

class Drags;

class KeyboardSteer : public platform::Component {
public:
    void Update() override;
    void FixedUpdate() override;
    void OnDisable() override;

    /// The piece the keys are steering now; nullptr when none.
    Drags* steered() const { return steered_; }

private:
    void Begin();
    void End();
    bool MayBegin() const;

    Drags* steered_ = nullptr;
};

}  // namespace game
