#pragma once
// Reads Ogg Vorbis from memory as 16-bit interleaved samples, front to back, with stb_vorbis (Debian's
// libstb on the desktop, the same code compiled into the browser build). The game's sounds ship in this
// format; clips decode short ones whole, the audio device streams long ones a piece at a time. Any
// thread, one thread per decoder.

#include <cstdint>
#include <memory>
#include <vector>

struct stb_vorbis;

namespace platform {

class VorbisDecoder {
public:
    using Bytes = std::shared_ptr<const std::vector<std::uint8_t>>;

    /// Opens the stream in `bytes`, which the decoder keeps alive. A stream that cannot be opened (not
    /// Ogg Vorbis, cut short, more than two channels) leaves the decoder failed: fault() says why and
    /// Read gives nothing.
    explicit VorbisDecoder(Bytes bytes);
    ~VorbisDecoder();
    VorbisDecoder(const VorbisDecoder&) = delete;
    VorbisDecoder& operator=(const VorbisDecoder&) = delete;

    bool ok() const { return fault_ == nullptr; }
    const char* fault() const { return fault_; }     ///< nullptr when ok
    int channels() const { return channels_; }       ///< 1 or 2
    int frequency() const { return frequency_; }     ///< samples per second per channel
    std::int64_t frames() const { return frames_; }  ///< samples per channel in the whole stream

    /// Decodes up to `count` frames into `out` (count × channels() samples) and returns how many it
    /// wrote: fewer only at the end of the stream, or with `wrap`, never fewer: at the end it starts
    /// again from the first sample and carries on, so a loop plays without a gap. 0 from a failed
    /// decoder, or at the end without `wrap`. A stream that breaks halfway ends there.
    int Read(std::int16_t* out, int count, bool wrap = false);
    /// Back to the first sample.
    void Rewind();

private:
    Bytes bytes_;
    stb_vorbis* vorbis_ = nullptr;
    const char* fault_ = nullptr;
    int channels_ = 0;
    int frequency_ = 0;
    std::int64_t frames_ = 0;
};

}  // namespace platform
