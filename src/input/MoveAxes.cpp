/*
 * Picks the source of a steering value and tells whether the player is steering.
 */
#include "input/MoveAxes.h"

#include "input/VirtualJoystick.h"
#include "platform/input/Input.h"
#include "platform/scene/Scene.h"

namespace game {

float MoveAxis(platform::Scene& scene, std::string_view name) {
    // Both conditions must hold: a held joystick whose axis name is not registered still leaves
    // the keyboard in charge.
    if (VirtualJoystick::Held(scene) && scene.axes().IsRegistered(name)) return scene.axes().Get(name);
    return scene.input().GetAxis(name);
}

bool SteeringKeyHeld(const platform::Input& input) {
    using platform::Key;
    for (Key k : {Key::Left, Key::Right, Key::Up, Key::Down, Key::W, Key::A, Key::S, Key::D})
        if (input.GetKey(k)) return true;
    return false;
}

bool SteeringInputHeld(const platform::Input& input) {
    return input.GetMouseButton(0) || input.touchCount() > 0 || SteeringKeyHeld(input);
}

}  // namespace game
