/*
 * Attaches the game's camera controller to a given object, with default settings.
 */
#include "content/input/CameraRig.h"

#include "input/CameraController.h"
#include "platform/scene/Object.h"

namespace content {

void AddCameraController(platform::Object& camera) { camera.AddComponent<game::CameraController>(); }

}  // namespace content
