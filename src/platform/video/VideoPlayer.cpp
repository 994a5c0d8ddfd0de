#include "platform/video/VideoPlayer.h"

namespace platform {

struct VideoPlayer::Mpv {};

VideoPlayer::VideoPlayer() = default;
VideoPlayer::~VideoPlayer() = default;
bool VideoPlayer::Play() { playing_ = true; return true; }
void VideoPlayer::Stop() { playing_ = false; }
bool VideoPlayer::hasPicture() const { return false; }
void VideoPlayer::LateUpdate() {}
void VideoPlayer::OnDisable() {}
void VideoPlayer::OnDestroy() {}

}  // namespace platform
