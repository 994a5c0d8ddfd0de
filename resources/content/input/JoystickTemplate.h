#pragma once
// The on-screen joystick of the gameplay HUD, where a right thumb rests: bottom centre-right, clear
// of the arrows (bottom left) and the undo button (bottom right). An invisible pad takes the press,
// so the thumb need not land exactly on the knob (and the pad still answers while base and stick
// are hidden); the ring and the knob are siblings under it, so moving the ring never drags the knob.

namespace platform {
class Object;
}

namespace content {

/// Adds the joystick ("Joystick": the pad with VirtualJoystick and KeyboardSteer, its "Base" ring and
/// "Stick" knob) as the last child of `hud`, the HUD's panel (the gameplay screen's first child, the
/// one shown whenever play resumes), so it hides and shows with the HUD.
void BuildJoystick(platform::Object& hud);

}  // namespace content
