#pragma once
// The ads and the promotion: the simulated ad network, the ads manager with the unit ids of the
// settings file, the SDK controller, and the promotion panel on the main menu.

#include <string>

namespace game {
class CPVideo;
}
namespace platform {
class Object;
class Scene;
struct SdkSettings;
}  // namespace platform

namespace content {

/// Call after the game core exists (the controller hands the ads manager to it when it wakes) and
/// after the screen templates are registered (the panel joins the main menu's template).
void BuildAds(platform::Scene& scene, const platform::SdkSettings& settings, unsigned seed);

/// The panel under Play on the main menu: the promoted app's name over its clip; a tap opens its page.
/// Inactive until the SDK controller shows it; its video trusts `caFile` for the promotion server.
game::CPVideo& BuildPromotionPanel(platform::Object& menu, const std::string& caFile);

}  // namespace content
