#pragma once
// The gameplay camera's controls: pan, pinch and wheel zoom, bounds and the pinned height.

namespace platform {
class Object;
}

namespace content {

/// Puts the camera controller on `camera`, the gameplay camera (the main camera, orthographic). The
/// controller pins the camera's height to 10 and keeps its size within [10, 16] from the next frame.
void AddCameraController(platform::Object& camera);

}  // namespace content
