#pragma once
// A small scene that shows what the renderer can draw: a floor under the orthographic gameplay view,
// one object of each mesh shape, a glowing one, figures with blob shadows, and interface commands
// (a title, a button with an icon, every icon, stars). Tests read known pixels of its picture.

#include "platform/render/Camera.h"

namespace platform {
class Scene;
}

namespace content {

/// Colours the tests look for.
inline const platform::Color kTestBackground = platform::Color::Bytes(94, 160, 210);
inline const platform::Color kTestRedBox = platform::Color::Bytes(220, 60, 50);
/// The title's rectangle as parts of the screen (left, bottom, right, top).
inline constexpr float kTestTitleArea[4] = {0.1f, 0.86f, 0.9f, 0.95f};

/// Builds the scene's objects ("RedBox" among them) and fills the interface draw list for the
/// screen size the scene's input has now.
void BuildTestScene(platform::Scene& scene);

}  // namespace content
