#include "ads/CPVideo.h"

#include "platform/log/Log.h"
#include "platform/net/WebAddress.h"
#include "platform/scene/Object.h"
#include "platform/ui/Text.h"
#include "platform/video/VideoPlayer.h"

namespace game {

void CPVideo::Play(const std::string& title, const std::string& urlVideo, const std::string& clicked) {
    if (gameTitle) gameTitle->text = title;
    urlClicked = clicked;
    // Active first: a player on an inactive panel is stopped as it is disabled.
    gameObject().SetActive(true);
    transform().SetAsLastSibling();
    if (videoPlayer) {
        videoPlayer->url = urlVideo;
        videoPlayer->Play();  // refuses (and logs) anything but an http or https address
    }
}

void CPVideo::Stop() {
    if (videoPlayer) videoPlayer->Stop();
    gameObject().SetActive(false);
}

void CPVideo::Clicked() {
    if (urlClicked.empty()) return;
    // The page comes from the promotion server's answer: only a web page is opened, never a file, a
    // script or another app's scheme.
    if (!platform::WebAddress::IsHttp(urlClicked)) {
        platform::Log::Warn("cross-promotion: not opening \"{}\": not an http or https address", urlClicked);
        return;
    }
    if (opener) opener(urlClicked);
}

}  // namespace game
