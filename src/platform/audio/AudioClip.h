#pragma once
// A sound: interleaved PCM samples, as read from a WAV file or decoded from an Ogg Vorbis one. Clips
// never change once made, so one clip is shared by every source that plays it (AudioClipPtr). The audio
// device uploads a clip's samples to the sound card the first time the clip is played there, or streams
// a long encoded clip from its encoded bytes. A clip loaded from a file knows its format and length at
// once but reads or decodes its samples only when they are first asked for: a run with no sound device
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

    /// An Ogg Vorbis stream held in memory: 16-bit samples, decoded when data() is first asked for.
    /// A stream that cannot be opened makes an empty clip.
    AudioClip(std::string name, std::shared_ptr<const std::vector<std::uint8_t>> vorbis);

    /// Reads a sound file by its extension: ".ogg" is Ogg Vorbis (mono or stereo), anything else a PCM
    /// WAV file (8 or 16 bits, mono or stereo, any sample rate). A missing, unreadable or malformed
    /// file gives one log line naming the file and the fault, and an empty clip (length 0, named after
    /// the file) — never nullptr.
    static AudioClipPtr Load(const std::filesystem::path& file);
    /// The generated sound "<AssetFolder::Sounds()>/<name>.ogg", as Load does. A name that would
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
    /// for, or a stream that breaks while decoding, gives one log line and silence for what is missing.
    /// Any thread.
    const std::vector<std::uint8_t>& data() const;
    /// The Ogg Vorbis bytes of an encoded clip, else nullptr.
    const std::shared_ptr<const std::vector<std::uint8_t>>& vorbis() const { return vorbis_; }
    /// Unique for the run; the device keys its uploaded copies by it.
    std::uint64_t id() const { return id_; }

private:
    static AudioClipPtr Empty(std::string name);
    static AudioClipPtr LoadVorbis(const std::filesystem::path& file);
    void Decode() const;

    std::string name_;
    int frequency_ = 0;
    int channels_ = 1;
    int bitsPerSample_ = 16;
    std::int64_t frames_ = 0;
    SamplesInFile source_;  // file empty: the samples were given or are encoded
    std::shared_ptr<const std::vector<std::uint8_t>> vorbis_;
    mutable std::once_flag read_;
    mutable std::vector<std::uint8_t> data_;
    std::uint64_t id_;
};

}  // namespace platform
