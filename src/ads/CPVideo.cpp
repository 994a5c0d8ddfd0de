#include "ads/CPVideo.h"

#include "platform/log/Log.h"
#include "platform/scene/Object.h"
#include "platform/ui/Text.h"
#include "platform/video/VideoPlayer.h"

namespace game {

void CPVideo::Play(const std::string& title, const std::string& urlVideo, const std::string& clicked) {
    if (gameTitle) gameTitle->text = title;
    urlClicked = clicked;
    if (videoPlayer) {
        videoPlayer->url = urlVideo;
        videoPlayer->Play();
    }
    gameObject().SetActive(true);
    transform().SetAsLastSibling();
}

void CPVideo::Stop() {
    if (videoPlayer) videoPlayer->Stop();
    gameObject().SetActive(false);
}

void CPVideo::Clicked() {}

}  // namespace game
