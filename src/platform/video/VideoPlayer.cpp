#include "platform/video/VideoPlayer.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <mpv/client.h>
#include <mpv/render_gl.h>

#include <algorithm>
#include <atomic>
#include <clocale>

#include "platform/log/Log.h"
#include "platform/net/WebAddress.h"
#include "platform/ui/RawImage.h"

namespace platform {

namespace {

void* GetProcAddress(void*, const char* name) { return SDL_GL_GetProcAddress(name); }

// mpv is a large library: say once per run why there is no picture, not once per panel.
void LogNoPictureOnce(const std::string& why) {
    static std::atomic<bool> said{false};
    if (!said.exchange(true)) Log::Info("video: {}; promotion videos play without a picture", why);
}

}  // namespace

struct VideoPlayer::Mpv {
    mpv_handle* handle = nullptr;
    mpv_render_context* render = nullptr;
    GLuint texture = 0, framebuffer = 0;
    int width = 0, height = 0;
    std::atomic<bool> frameReady{false};
    bool picture = false;
    bool reportedError = false;

    ~Mpv() {
        // The render context must go before the handle, and both while the GL context that made them is
        // current; at teardown it may be gone already, and then the driver frees the GL objects with it.
        if (render) mpv_render_context_free(render);
        if (handle) mpv_terminate_destroy(handle);
        if (SDL_GL_GetCurrentContext()) {
            if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
            if (texture) glDeleteTextures(1, &texture);
        }
    }
};

VideoPlayer::VideoPlayer() = default;
VideoPlayer::~VideoPlayer() = default;

bool VideoPlayer::Play() {
    if (!WebAddress::IsHttp(url)) {
        Log::Warn("video: not playing \"{}\": not an http or https address", url);
        Stop();
        return false;
    }
    playing_ = true;
    if (!SDL_GL_GetCurrentContext()) {
        LogNoPictureOnce("no GL context");
        return true;
    }
    if (!mpv_ && !StartMpv()) return true;
    const char* command[] = {"loadfile", url.c_str(), "replace", nullptr};
    if (mpv_command(mpv_->handle, command) < 0) Log::Warn("video: mpv would not load {}", url);
    mpv_set_property_string(mpv_->handle, "pause", "no");
    mpv_->reportedError = false;
    return true;
}

bool VideoPlayer::StartMpv() {
    // mpv refuses to start unless numbers are formatted the C way.
    std::setlocale(LC_NUMERIC, "C");
    auto mpv = std::make_unique<Mpv>();
    mpv->handle = mpv_create();
    if (!mpv->handle) {
        LogNoPictureOnce("mpv could not be created");
        return false;
    }
    // A player inside a game: no user config, no scripts, no youtube-dl, no sound, no on-screen
    // controls or keys; the promotion clip loops. mpv does not check TLS certificates by default.
    const std::pair<const char*, std::string> options[] = {
        {"config", "no"},
        {"load-scripts", "no"},
        {"ytdl", "no"},
        {"osc", "no"},
        {"load-stats-overlay", "no"},
        {"load-osd-console", "no"},
        {"load-auto-profiles", "no"},
        {"input-default-bindings", "no"},
        {"input-vo-keyboard", "no"},
        {"terminal", "no"},
        {"audio", "no"},
        {"mute", "yes"},
        {"loop-file", "inf"},
        {"vo", "libmpv"},
        {"hwdec", "no"},
        {"keep-open", "yes"},
        {"tls-verify", "yes"},
        {"network-timeout", "10"},
        {"gpu-hwdec-interop", "no"},
    };
    for (auto& [name, value] : options)
        if (mpv_set_option_string(mpv->handle, name, value.c_str()) < 0)
            Log::Info("video: mpv has no option {}", name);
    if (!caFile.empty()) mpv_set_option_string(mpv->handle, "tls-ca-file", caFile.c_str());
    if (mpv_initialize(mpv->handle) < 0) {
        LogNoPictureOnce("mpv would not start");
        return false;
    }

    mpv_opengl_init_params gl{.get_proc_address = &GetProcAddress, .get_proc_address_ctx = nullptr};
    int advanced = 0;
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(MPV_RENDER_API_TYPE_OPENGL)},
        {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &gl},
        {MPV_RENDER_PARAM_ADVANCED_CONTROL, &advanced},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    if (mpv_render_context_create(&mpv->render, mpv->handle, params) < 0) {
        mpv->render = nullptr;
        LogNoPictureOnce("mpv cannot draw with this GL context");
        return false;
    }
    // Called on mpv's thread; the frame loop picks the picture up in LateUpdate.
    mpv_render_context_set_update_callback(
        mpv->render, [](void* ready) { static_cast<std::atomic<bool>*>(ready)->store(true); },
        &mpv->frameReady);

    mpv->width = std::clamp(width, 16, 4096);
    mpv->height = std::clamp(height, 16, 4096);
    glGenTextures(1, &mpv->texture);
    glBindTexture(GL_TEXTURE_2D, mpv->texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, mpv->width, mpv->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glGenFramebuffers(1, &mpv->framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, mpv->framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, mpv->texture, 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (!complete) {
        LogNoPictureOnce("no framebuffer for the video texture");
        return false;
    }
    mpv_ = std::move(mpv);
    return true;
}

void VideoPlayer::Stop() {
    playing_ = false;
    if (mpv_) {
        const char* command[] = {"stop", nullptr};
        mpv_command(mpv_->handle, command);
    }
}

bool VideoPlayer::hasPicture() const { return mpv_ && mpv_->picture; }
bool VideoPlayer::failed() const { return mpv_ && mpv_->reportedError; }

void VideoPlayer::Drain() {
    while (true) {
        mpv_event* event = mpv_wait_event(mpv_->handle, 0);
        if (event->event_id == MPV_EVENT_NONE) return;
        if (event->event_id != MPV_EVENT_END_FILE) continue;
        auto* end = static_cast<mpv_event_end_file*>(event->data);
        if (end->reason == MPV_END_FILE_REASON_ERROR && !mpv_->reportedError) {
            mpv_->reportedError = true;
            Log::Warn("video: cannot play {}: {}", url, mpv_error_string(end->error));
        }
    }
}

void VideoPlayer::LateUpdate() {
    if (!mpv_) return;
    Drain();
    if (!playing_ || !mpv_->frameReady.exchange(false)) return;
    if (!(mpv_render_context_update(mpv_->render) & MPV_RENDER_UPDATE_FRAME)) return;
    // mpv draws with its own GL state; the renderer sets its own per pass, but the target framebuffer and
    // viewport are put back here so that nothing drawn later lands in the video.
    GLint previous = 0, viewport[4] = {};
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glGetIntegerv(GL_VIEWPORT, viewport);
    mpv_opengl_fbo fbo{.fbo = static_cast<int>(mpv_->framebuffer),
                       .w = mpv_->width,
                       .h = mpv_->height,
                       .internal_format = 0};
    int flip = 1;
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_OPENGL_FBO, &fbo},
        {MPV_RENDER_PARAM_FLIP_Y, &flip},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    mpv_render_context_render(mpv_->render, params);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    mpv_->picture = true;
    if (target) target->texture = mpv_->texture;
}

void VideoPlayer::OnDisable() { Stop(); }

void VideoPlayer::OnDestroy() { mpv_.reset(); }

}  // namespace platform
