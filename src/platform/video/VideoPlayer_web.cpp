// VideoPlayer in the browser: an HTML video element (muted, looping, inline) whose current picture is
// copied into the texture each frame a new one is shown. The browser decodes and checks certificates.
#ifdef __EMSCRIPTEN__

#include <GLES3/gl3.h>
#include <emscripten.h>

#include <algorithm>

#include "platform/log/Log.h"
#include "platform/net/WebAddress.h"
#include "platform/ui/RawImage.h"
#include "platform/video/VideoPlayer.h"

// clang-format off
EM_JS(int, web_video_create, (const char* address), {
  const players = Module.boardingVideos = Module.boardingVideos || { next: 1, all: new Map() };
  const id = players.next++;
  const video = document.createElement("video");
  video.muted = true; video.loop = true; video.playsInline = true; video.crossOrigin = "anonymous";
  const entry = { video, failed: false, lastTime: -1 };
  video.addEventListener("error", () => { entry.failed = true; });
  video.src = UTF8ToString(address);
  video.play().catch(() => {});  // a muted inline video may play before any touch
  players.all.set(id, entry);
  return id;
});
// Clearing the source and calling load() makes the element let go of its media, which pause()
// alone would leave loaded. An unknown id, or a page where no video was ever made, does nothing.
EM_JS(void, web_video_destroy, (int id), {
  const entry = Module.boardingVideos && Module.boardingVideos.all.get(id);
  if (!entry) return;
  entry.video.pause();
  entry.video.removeAttribute("src");
  entry.video.load();
  Module.boardingVideos.all.delete(id);
});
// Reads the flag set by the element's error listener; an unknown id counts as not failed. The
// table must exist, so web_video_create has to run first.
EM_JS(int, web_video_failed, (int id), {
  const entry = Module.boardingVideos.all.get(id);
  return entry && entry.failed ? 1 : 0;
});
// Copies a new picture into the texture; 1 when it did.
EM_JS(int, web_video_upload, (int id, unsigned texture), {
  const entry = Module.boardingVideos.all.get(id);
  if (!entry || entry.video.readyState < 2 || entry.video.currentTime === entry.lastTime) return 0;
  entry.lastTime = entry.video.currentTime;
  GLctx.bindTexture(GLctx.TEXTURE_2D, GL.textures[texture]);
  GLctx.pixelStorei(GLctx.UNPACK_FLIP_Y_WEBGL, true);
  GLctx.texImage2D(GLctx.TEXTURE_2D, 0, GLctx.RGBA, GLctx.RGBA, GLctx.UNSIGNED_BYTE, entry.video);
  GLctx.pixelStorei(GLctx.UNPACK_FLIP_Y_WEBGL, false);
  GLctx.bindTexture(GLctx.TEXTURE_2D, null);
  return 1;
});
// clang-format on

namespace platform {

// Owns one video element and the texture its pictures go into. Ids from web_video_create start at
// 1, so 0 means no element yet. Dropping the struct frees both, which needs the GL context still
// current.
struct VideoPlayer::Mpv {
    int id = 0;
    GLuint texture = 0;
    bool picture = false;
    bool reportedError = false;
    ~Mpv() {
        if (id) web_video_destroy(id);
        if (texture) glDeleteTextures(1, &texture);
    }
};

VideoPlayer::VideoPlayer() = default;
VideoPlayer::~VideoPlayer() = default;

// Each accepted call starts afresh: StartMpv replaces the old Mpv, so the earlier element, texture
// and flags go with it.
bool VideoPlayer::Play() {
    // A refused address also ends the video that was playing, so the old one does not run on under
    // the new url.
    if (!WebAddress::IsHttp(url)) {
        Log::Warn("video: not playing \"{}\": not an http or https address", url);
        Stop();
        return false;
    }
    playing_ = true;
    if (!StartMpv()) return true;
    mpv_->id = web_video_create(url.c_str());
    return true;
}

bool VideoPlayer::StartMpv() {
    mpv_ = std::make_unique<Mpv>();
    glGenTextures(1, &mpv_->texture);
    glBindTexture(GL_TEXTURE_2D, mpv_->texture);
    // This storage only holds the place: each upload defines the image again at the video's own
    // size. The clamp keeps odd sizes usable, so a width of 0 gives 16 and 5000 gives 4096.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, std::clamp(width, 16, 4096), std::clamp(height, 16, 4096), 0,
                 GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter wants mipmaps, which are never made here; without this line the
    // texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    return true;
}

void VideoPlayer::Stop() {
    playing_ = false;
    mpv_.reset();
}

bool VideoPlayer::hasPicture() const { return mpv_ && mpv_->picture; }
bool VideoPlayer::failed() const { return mpv_ && mpv_->reportedError; }

// Polls for a failure and logs it once, with reportedError as the latch. It reads mpv_ unchecked,
// so the caller makes sure there is one.
void VideoPlayer::Drain() {
    if (mpv_->id && !mpv_->reportedError && web_video_failed(mpv_->id)) {
        mpv_->reportedError = true;
        Log::Warn("video: cannot play {}", url);
    }
}

void VideoPlayer::LateUpdate() {
    if (!mpv_ || !playing_) return;
    Drain();
    // The upload returns 0 until the element has a picture, and again while its time stands still.
    // The target therefore gets the texture only after a picture has been copied into it.
    if (!mpv_->id || !web_video_upload(mpv_->id, mpv_->texture)) return;
    mpv_->picture = true;
    if (target) target->texture = mpv_->texture;
}

void VideoPlayer::OnDisable() { Stop(); }

void VideoPlayer::OnDestroy() { mpv_.reset(); }

}  // namespace platform

#endif
