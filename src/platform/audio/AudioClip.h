#pragma once
// A sound: interleaved PCM samples as read from a WAV file. Clips never change once made, so one clip is
// shared by every source that plays it (AudioClipPtr). The audio device uploads a clip's samples to the
// sound card the first time the clip is played there. A clip loaded from a file knows its format and
// length at once but reads its samples only when they are first asked for: a run with no sound device
// (headless) never holds them.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class AudioClip;
using AudioClipPtr = std::shared_ptr<const AudioClip>;

class AudioClip {
public:
    /// Samples as they stand in a PCM WAV file: 8-bit unsigned or 16-bit signed little-endian,
    /// interleaved when stereo. `data` is cut to whole frames; any other shape (channels not 1 or 2,
    /// bits not 8 or 16, rate not > 0) makes an empty clip.
    AudioClip(std::string name, int frequency, int channels, int bitsPerSample,
              std::vector<std::uint8_t> data);
    /// Where a file's samples lie: `size` bytes from byte `offset`.
    struct SamplesInFile {
        std::filesystem::path file;
        std::uint64_t offset = 0;
        std::uint64_t size = 0;
    };
    /// The same shape rules; the samples are read from the file on the first call of data().
    AudioClip(std::string name, int frequency, int channels, int bitsPerSample, SamplesInFile samples);

    /// Reads a PCM WAV file: 8 or 16 bits, mono or stereo, any sample rate. A missing, unreadable or
    /// malformed file gives one log line naming the file and the fault, and an empty clip (length 0,
    /// named after the file) — never nullptr.
    static AudioClipPtr Load(const std::filesystem::path& file);
    /// The generated sound "<AssetFolder::Sounds()>/<name>.wav", as Load does. A name that would
    /// leave that folder gives one log line and an empty clip.
    static AudioClipPtr Named(std::string_view name);

    const std::string& name() const { return name_; }
    /// Duration in seconds at pitch 1; 0 for an empty clip.
    double length() const { return frequency_ > 0 ? static_cast<double>(frames_) / frequency_ : 0.0; }
    bool empty() const { return frames_ == 0; }
    int frequency() const { return frequency_; }          ///< samples per second per channel
    int channels() const { return channels_; }            ///< 1 or 2
    int bitsPerSample() const { return bitsPerSample_; }  ///< 8 or 16
    std::int64_t frames() const { return frames_; }       ///< samples per channel
    /// frames() whole frames of samples. A file that can no longer be read when they are first asked
    /// for gives one log line and silence of the same length. Any thread.
    const std::vector<std::uint8_t>& data() const;
    /// Unique for the run; the device keys its uploaded copies by it.
    std::uint64_t id() const { return id_; }

private:
    static AudioClipPtr Empty(std::string name);

    std::string name_;
    int frequency_ = 0;
    int channels_ = 1;
    int bitsPerSample_ = 16;
    std::int64_t frames_ = 0;
    SamplesInFile source_;  // file empty: the samples were given
    mutable std::once_flag read_;
    mutable std::vector<std::uint8_t> data_;
    std::uint64_t id_;
};

}  // namespace platform
