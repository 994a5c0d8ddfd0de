#pragma once
// Plays a video from an address into an OpenGL texture with libmpv's render API: muted, looping, with
// mpv's config files, scripts and youtube-dl hook off. The picture goes to `target` (a RawImage), whose
// texture it sets each frame a new picture is ready; the texture's rows run bottom-up, as GL's do.
//
// The first Play opens libmpv and starts it on a worker thread, which then draws each new picture into
// memory; the frame loop only hands the latest one to the texture. So no frame waits for mpv to load,
// start or draw, and a run that plays nothing never loads it. Until mpv is up the player has no picture.
//
// With no current GL context (headless runs, tests) playback does nothing visible: Play records the
// address and isPlaying, and one log line says why there is no picture. Only http and https addresses
// are played; anything else is refused with one log line. Main thread only.

#include <memory>
#include <string>

#include "platform/scene/Component.h"

namespace platform {

class RawImage;

class VideoPlayer : public Component {
public:
    VideoPlayer();
    ~VideoPlayer() override;

    std::string url;  ///< the source address; read by Play
    /// PEM file of the CAs to trust for https sources (our own server); empty: the system's. The
    /// certificate of an https source is always checked.
    std::string caFile;
    RawImage* target = nullptr;     ///< where the picture shows; may be null
    int width = 640, height = 360;  ///< texture size, pixels. [Limit: 16..4096]

    /// Starts playing `url` from its beginning (looping). Refused (false) for a non-http(s) address.
    bool Play();
    void Stop();
    bool isPlaying() const { return playing_; }
    /// True once a picture has been drawn into the texture (never when headless).
    bool hasPicture() const;
    /// True once the current address failed to play (unreachable, refused certificate, not a video).
    bool failed() const;

    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Mpv;
    bool StartMpv();
    void Drain();
    void Load();
    void ShowLatestPicture();
    std::unique_ptr<Mpv> mpv_;
    bool playing_ = false;
};

}  // namespace platform
