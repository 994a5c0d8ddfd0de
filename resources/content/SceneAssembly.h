#pragma once
// The one place that builds the game's scene: registers every template and makes the boot objects.

namespace platform {
class Scene;
struct SdkSettings;
}  // namespace platform

namespace content {

/// Registers the templates and builds the scene's objects. The game's components wake up from here.
/// `settings` gives the ad units, the promotion server and the SDK keys; `seed` the ad network's draws.
void AssembleScene(platform::Scene& scene, const platform::SdkSettings& settings, unsigned seed);
/// A few shapes, a label and a button under a camera: for looking at the renderer alone.
void AssembleTestScene(platform::Scene& scene);

}  // namespace content
