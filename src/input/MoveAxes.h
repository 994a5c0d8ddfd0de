#pragma once
// How the joystick-steered piece reads its two axes, "Horizontal" and "Vertical", when both the
// on-screen joystick and the keyboard (arrow keys, WASD) can steer: while a joystick is held and the
// name is registered, the registry's value (the joystick's) wins; otherwise the keyboard's. So a
// released joystick reads 0 unless a key is down, and keys never disturb a finger on the stick.
// Main thread only.

#include <string_view>

namespace platform {
class Input;
class Scene;
}  // namespace platform

namespace game {

/// The piece's steering value on one axis, in [-1, 1].
float MoveAxis(platform::Scene& scene, std::string_view name);

/// Whether anything is steering a piece by hand now: mouse button 0, a touch, or a steering key. The
/// ghosts cast and the people hold their places only while this holds.
bool SteeringInputHeld(const platform::Input& input);

/// An arrow key or one of W, A, S, D is held.
bool SteeringKeyHeld(const platform::Input& input);

}  // namespace game
