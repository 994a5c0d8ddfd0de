#pragma once
// The main menu's cross-promotion panel: a looping video of another app, its title above it, and a tap
// that opens the app's page.

#include <functional>
#include <string>
#include <string_view>

#include "platform/scene/Component.h"
#include "platform/window/OpenAddress.h"

namespace platform {
class Text;
class VideoPlayer;
}  // namespace platform

namespace game {

class CPVideo : public platform::Component {
public:
    platform::VideoPlayer* videoPlayer = nullptr;  ///< set in the scene
    std::string urlClicked;
    platform::Text* gameTitle = nullptr;  ///< set in the scene
    /// How a page is opened: the platform's opener, unless a test watches what would be opened.
    std::function<bool(std::string_view)> opener = platform::OpenAddress;

    /// Shows the panel on top of its siblings, playing `urlVideo` under `title`.
    void Play(const std::string& title, const std::string& urlVideo, const std::string& urlClicked);
    void Stop();
    /// Bound to the panel's button: opens urlClicked (an http or https address) with the platform.
    void Clicked();
};

}  // namespace game
