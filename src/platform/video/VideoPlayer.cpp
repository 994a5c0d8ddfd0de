// The desktop backend; the browser build compiles VideoPlayer_web.cpp in its place.
#ifndef __EMSCRIPTEN__

#include "platform/video/VideoPlayer.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <atomic>
#include <clocale>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "platform/log/Log.h"
#include "platform/net/WebAddress.h"
#include "platform/ui/RawImage.h"
#include "platform/video/MpvLibrary.h"

namespace platform {

namespace {

// mpv is a large library: say once per run why there is no picture, not once per panel.
void LogNoPictureOnce(const std::string& why) {
    static std::atomic<bool> said{false};
    if (!said.exchange(true)) Log::Info("video: {}; promotion videos play without a picture", why);
}

// A player inside a game: no user config, no scripts, no youtube-dl, no sound, no on-screen controls or
// keys; the promotion clip loops. mpv does not check TLS certificates by default.
const std::pair<const char*, const char*> kOptions[] = {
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
};

constexpr int kBytesPerPixel = 4;
constexpr std::uint64_t kLoadReply = 1;  // marks the reply to a loadfile among mpv's events  // mpv's "rgb0":
                                         // red, green, blue, one byte of padding

struct FreeAligned {
    void operator()(unsigned char* p) const { std::free(p); }
};
using Pixels = std::unique_ptr<unsigned char[], FreeAligned>;

// mpv draws fastest into memory whose start and rows are aligned to 64 bytes.
Pixels AlignedPixels(size_t bytes) {
    return Pixels(static_cast<unsigned char*>(std::aligned_alloc(64, (bytes + 63) / 64 * 64)));
}

}  // namespace

// mpv on a thread of its own. The worker opens the library, creates and starts the player, then draws
// each new picture into memory. Once it is up, the main thread sends the player commands and reads its
// events (calls that mpv allows beside a drawing thread), and takes the latest picture at each frame.
// At the end the main thread asks the worker to stop and waits for it to take mpv down.
struct VideoPlayer::Mpv {
    enum class State { Starting, Up, Failed };

    // Set before the worker starts, read only after.
    int width = 0, height = 0;
    std::string caFile;
    const MpvLibrary* lib = nullptr;
    // The main thread's.
    GLuint texture = 0;
    bool up = false;      ///< the main thread has seen State::Up and may use `handle`
    bool gaveUp = false;  ///< the main thread has seen State::Failed
    bool picture = false;
    bool reportedError = false;
    std::vector<unsigned char> shown;
    // The worker's, and the main thread's too once up (handle only).
    mpv_handle* handle = nullptr;
    mpv_render_context* render = nullptr;
    std::vector<std::string> missingOptions;
    // Shared, under `lock`.
    std::mutex lock;
    std::condition_variable wake;
    State state = State::Starting;
    std::string failure;
    bool quit = false;
    bool redraw = false;                ///< mpv has a new picture to draw
    bool pictureReady = false;          ///< `latest` holds a picture not yet shown
    std::vector<unsigned char> latest;  ///< rows bottom-up
    std::thread worker;

    ~Mpv();
    void Run();
    bool Start();
    void DrawPictures();
    State Poll();
};

VideoPlayer::Mpv::~Mpv() {
    {
        std::lock_guard<std::mutex> hold(lock);
        quit = true;
    }
    wake.notify_one();
    if (worker.joinable()) worker.join();
    // The texture belongs to the GL context that made it; at teardown that may be gone already, and
    // then the driver freed it with the context.
    if (texture && SDL_GL_GetCurrentContext()) glDeleteTextures(1, &texture);
}

VideoPlayer::Mpv::State VideoPlayer::Mpv::Poll() {
    std::lock_guard<std::mutex> hold(lock);
    return state;
}

// ---------------------------------------------------------------- the worker

void VideoPlayer::Mpv::Run() {
    const bool started = Start();
    {
        std::lock_guard<std::mutex> hold(lock);
        state = started ? State::Up : State::Failed;
    }
    if (started) DrawPictures();
    // The render context goes before the player it draws for.
    if (render) lib->renderContextFree(render);
    if (handle) lib->terminateDestroy(handle);
}

bool VideoPlayer::Mpv::Start() {
    std::string why;
    lib = MpvLibrary::Load(&why);
    auto fail = [this](std::string reason) {
        std::lock_guard<std::mutex> hold(lock);
        failure = std::move(reason);
        return false;
    };
    if (!lib) return fail(why);
    handle = lib->create();
    if (!handle) return fail("mpv could not be created");
    for (const auto& [name, value] : kOptions)
        if (lib->setOptionString(handle, name, value) < 0) missingOptions.emplace_back(name);
    if (!caFile.empty()) lib->setOptionString(handle, "tls-ca-file", caFile.c_str());
    if (lib->initialize(handle) < 0) return fail("mpv would not start");
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(MPV_RENDER_API_TYPE_SW)},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    if (lib->renderContextCreate(&render, handle, params) < 0) {
        render = nullptr;
        return fail("mpv cannot draw pictures into memory");
    }
    // Called on one of mpv's threads: it only wakes the worker.
    lib->renderContextSetUpdateCallback(
        render,
        [](void* self) {
            auto* mpv = static_cast<Mpv*>(self);
            {
                std::lock_guard<std::mutex> hold(mpv->lock);
                mpv->redraw = true;
            }
            mpv->wake.notify_one();
        },
        this);
    return true;
}

void VideoPlayer::Mpv::DrawPictures() {
    const size_t stride = static_cast<size_t>(width) * kBytesPerPixel;
    const size_t bytes = stride * static_cast<size_t>(height);
    Pixels drawn = AlignedPixels(bytes);
    std::vector<unsigned char> flipped(bytes);
    int size[2] = {width, height};
    char format[] = "rgb0";
    size_t strideParam = stride;
    for (;;) {
        {
            std::unique_lock<std::mutex> hold(lock);
            wake.wait(hold, [this] { return quit || redraw; });
            if (quit) return;
            redraw = false;
        }
        if (!(lib->renderContextUpdate(render) & MPV_RENDER_UPDATE_FRAME)) continue;
        mpv_render_param params[] = {
            {MPV_RENDER_PARAM_SW_SIZE, size},           {MPV_RENDER_PARAM_SW_FORMAT, format},
            {MPV_RENDER_PARAM_SW_STRIDE, &strideParam}, {MPV_RENDER_PARAM_SW_POINTER, drawn.get()},
            {MPV_RENDER_PARAM_INVALID, nullptr},
        };
        if (lib->renderContextRender(render, params) < 0) continue;
        // mpv draws the top row first; GL textures start with the bottom one.
        for (int row = 0; row < height; ++row)
            std::copy_n(drawn.get() + static_cast<size_t>(height - 1 - row) * stride, stride,
                        flipped.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(row) * stride));
        std::lock_guard<std::mutex> hold(lock);
        latest.swap(flipped);
        flipped.resize(bytes);
        pictureReady = true;
    }
}

// ---------------------------------------------------------------- the player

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
    mpv_->reportedError = false;
    if (mpv_->up) Load();  // otherwise as soon as mpv is up
    return true;
}

bool VideoPlayer::StartMpv() {
    // mpv refuses to start unless numbers are formatted the C way; set here, before any thread of ours
    // or mpv's could be reading the locale.
    std::setlocale(LC_NUMERIC, "C");
    auto mpv = std::make_unique<Mpv>();
    mpv->width = std::clamp(width, 16, 4096);
    mpv->height = std::clamp(height, 16, 4096);
    mpv->caFile = caFile;
    glGenTextures(1, &mpv->texture);
    glBindTexture(GL_TEXTURE_2D, mpv->texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, mpv->width, mpv->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_ONE);  // the fourth byte is padding
    glBindTexture(GL_TEXTURE_2D, 0);
    try {
        Mpv* worker = mpv.get();
        mpv->worker = std::thread([worker] { worker->Run(); });
    } catch (const std::system_error& e) {
        LogNoPictureOnce(std::string("no thread for mpv: ") + e.what());
        return false;
    }
    mpv_ = std::move(mpv);
    return true;
}

// The frame loop's calls into mpv are the asynchronous ones: a synchronous command waits for mpv's core,
// which is busy for tens of milliseconds while it opens a stream (the TLS handshake, the first demuxing).
// Their replies come back as events, read by Drain.
void VideoPlayer::Load() {
    const char* command[] = {"loadfile", url.c_str(), "replace", nullptr};
    if (mpv_->lib->commandAsync(mpv_->handle, kLoadReply, command) < 0)
        Log::Warn("video: mpv would not load {}", url);
    const char* no = "no";
    mpv_->lib->setPropertyAsync(mpv_->handle, 0, "pause", MPV_FORMAT_STRING, &no);
}

void VideoPlayer::Stop() {
    playing_ = false;
    if (mpv_ && mpv_->up) {
        const char* command[] = {"stop", nullptr};
        mpv_->lib->commandAsync(mpv_->handle, 0, command);
    }
}

bool VideoPlayer::hasPicture() const { return mpv_ && mpv_->picture; }
bool VideoPlayer::failed() const { return mpv_ && mpv_->reportedError; }

void VideoPlayer::Drain() {
    while (true) {
        mpv_event* event = mpv_->lib->waitEvent(mpv_->handle, 0);
        if (event->event_id == MPV_EVENT_NONE) return;
        if (event->event_id == MPV_EVENT_COMMAND_REPLY && event->reply_userdata == kLoadReply &&
            event->error < 0)
            Log::Warn("video: mpv would not load {}: {}", url, mpv_->lib->errorString(event->error));
        if (event->event_id != MPV_EVENT_END_FILE) continue;
        auto* end = static_cast<mpv_event_end_file*>(event->data);
        if (end->reason == MPV_END_FILE_REASON_ERROR && !mpv_->reportedError) {
            mpv_->reportedError = true;
            Log::Warn("video: cannot play {}: {}", url, mpv_->lib->errorString(end->error));
        }
    }
}

void VideoPlayer::ShowLatestPicture() {
    {
        std::lock_guard<std::mutex> hold(mpv_->lock);
        if (!mpv_->pictureReady) return;
        mpv_->shown.swap(mpv_->latest);
        mpv_->pictureReady = false;
    }
    glBindTexture(GL_TEXTURE_2D, mpv_->texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, mpv_->width, mpv_->height, GL_RGBA, GL_UNSIGNED_BYTE,
                    mpv_->shown.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    mpv_->picture = true;
    if (target) target->texture = mpv_->texture;
}

void VideoPlayer::LateUpdate() {
    if (!mpv_ || mpv_->gaveUp) return;
    if (!mpv_->up) {
        switch (mpv_->Poll()) {
            case Mpv::State::Starting:
                return;
            case Mpv::State::Failed: {
                mpv_->gaveUp = true;
                std::lock_guard<std::mutex> hold(mpv_->lock);
                LogNoPictureOnce(mpv_->failure);
                return;
            }
            case Mpv::State::Up:
                mpv_->up = true;
                for (const std::string& name : mpv_->missingOptions)
                    Log::Info("video: mpv has no option {}", name);
                if (playing_) Load();
                break;
        }
    }
    Drain();
    if (playing_) ShowLatestPicture();
}

void VideoPlayer::OnDisable() { Stop(); }

void VideoPlayer::OnDestroy() { mpv_.reset(); }

}  // namespace platform

#endif  // __EMSCRIPTEN__
