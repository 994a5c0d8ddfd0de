#pragma once
// The ads and the promotion: the simulated ad network, the ads manager with the unit ids of the
// settings file, the SDK controller, and the promotion panel on the main menu.

namespace platform {
class Scene;
struct SdkSettings;
}  // namespace platform

namespace content {

/// Call after the game core exists (the controller hands the ads manager to it when it wakes) and
/// after the screen templates are registered (the panel joins the main menu's template).
void BuildAds(platform::Scene& scene, const platform::SdkSettings& settings, unsigned seed);

}  // namespace content
