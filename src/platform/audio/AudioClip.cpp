/*
 * Turns sound files into clips whose format and length are known at once, while the samples wait.
 * Load sends Ogg Vorbis files to LoadVorbis, which keeps the encoded bytes in memory; for the rest
 * it walks the RIFF chunks, checks the format and keeps just the place of the samples in the file.
 * The first call of data() then decodes or reads them, once per clip, into a buffer that later
 * calls share. Loading reports failure as a log line and an empty clip, so callers get a usable
 * pointer either way.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <system_error>

#include "platform/audio/AssetFolder.h"
#include "platform/audio/VorbisDecoder.h"
#include "platform/log/Log.h"

namespace platform {
namespace {

// Atomic, so clips made on different threads still get distinct ids.
std::atomic<std::uint64_t> nextClipId{1};

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

// The top byte is widened to unsigned before its shift: as a plain int, a value of 0x80 or more
// would be shifted into the sign bit.
std::uint32_t Read32(const std::uint8_t* p) {
    return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24;
}
std::uint16_t Read16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

struct WavFormat {
    int channels = 0;
    int frequency = 0;
    int bits = 0;
};

// The chunks of a RIFF/WAVE file that matter here: the "fmt " body, and where the "data" body lies.
struct Layout {
    std::vector<std::uint8_t> fmt;
    bool hasFmt = false;
    // Counted from the start of the file, so data() can seek straight to it later.
    std::uint64_t dataOffset = 0;
    std::uint64_t dataSize = 0;
    bool hasData = false;
};

// Walks the chunk headers, reading only the format chunk's body. Chunks are padded to even sizes; a data
// chunk that claims more than the file holds (a writer that never went back to fix the size) is cut to
// what is there.
const char* FindChunks(std::istream& in, std::uint64_t fileSize, Layout& out) {
    std::uint8_t head[12];
    if (fileSize < 12 || !in.read(reinterpret_cast<char*>(head), 12) ||
        std::string_view(reinterpret_cast<const char*>(head), 4) != "RIFF" ||
        std::string_view(reinterpret_cast<const char*>(head + 8), 4) != "WAVE")
        return "not a RIFF/WAVE file";
    std::uint64_t at = 12;
    // Fewer than 8 bytes left cannot hold a chunk header, so such a tail ends the walk without a
    // fault.
    while (at + 8 <= fileSize) {
        std::uint8_t header[8];
        // Seeking from the start each time skips the bodies that were not read, and the pad byte
        // after an odd-sized one.
        if (!in.seekg(static_cast<std::streamoff>(at)) || !in.read(reinterpret_cast<char*>(header), 8))
            return "cannot read the file";
        std::string_view id(reinterpret_cast<const char*>(header), 4);
        // Held in 64 bits so that adding the body offset and padding to a size near 4 GB cannot
        // wrap round and send the walk backwards.
        std::uint64_t size = Read32(header + 4);
        std::uint64_t body = at + 8;
        std::uint64_t available = fileSize - body;
        if (id == "fmt ") {
            // Checked before the resize, so a false size cannot ask for more memory than the file
            // has bytes.
            if (size > available) return "format chunk is cut short";
            out.fmt.resize(size);
            if (!in.read(reinterpret_cast<char*>(out.fmt.data()), static_cast<std::streamsize>(size)))
                return "cannot read the file";
            out.hasFmt = true;
        } else if (id == "data") {
            out.dataOffset = body;
            // With the body at byte 44 of a 1000-byte file, a claimed size of 0xFFFFFFFF becomes
            // 956.
            out.dataSize = std::min(size, available);
            out.hasData = true;
        }
        if (size > available) break;
        // A 5-byte body is followed by one pad byte, so the next header starts 6 bytes after the
        // body does.
        at = body + size + (size & 1);
    }
    // Tested after the walk because the two chunks may come in either order.
    if (!out.hasFmt) return "no format chunk";
    if (!out.hasData) return "no data chunk";
    return nullptr;
}

const char* ReadFormat(const std::vector<std::uint8_t>& fmt, WavFormat& format) {
    // The last field read below, the bit depth, ends at byte 16.
    if (fmt.size() < 16) return "format chunk too small";
    std::uint16_t tag = Read16(fmt.data());
    // Extensible files carry the real format in the first two bytes of their sub-format GUID.
    if (tag == kFormatExtensible && fmt.size() >= 26) tag = Read16(fmt.data() + 24);
    if (tag != kFormatPcm) return "not PCM (compressed or float samples)";
    format.channels = Read16(fmt.data() + 2);
    // A rate above the int range turns negative here and is refused by the range check below.
    format.frequency = static_cast<int>(Read32(fmt.data() + 4));
    format.bits = Read16(fmt.data() + 14);
    if (format.channels != 1 && format.channels != 2) return "only mono and stereo are supported";
    if (format.bits != 8 && format.bits != 16) return "only 8- and 16-bit samples are supported";
    if (format.frequency <= 0 || format.frequency > 384000) return "sample rate out of range";
    return nullptr;
}

bool Playable(int channels, int bits, int frequency) {
    return (channels == 1 || channels == 2) && (bits == 8 || bits == 16) && frequency > 0;
}

}  // namespace

AudioClip::AudioClip(std::string name, int frequency, int channels, int bitsPerSample,
                     std::vector<std::uint8_t> data)
    : name_(std::move(name)),
      frequency_(frequency),
      channels_(channels),
      bitsPerSample_(bitsPerSample),
      data_(std::move(data)),
      id_(nextClipId++) {
    if (!Playable(channels_, bitsPerSample_, frequency_)) {
        data_.clear();  // a shape no device can play is as good as silence
        return;
    }
    std::size_t frameBytes = static_cast<std::size_t>(channels_) * (bitsPerSample_ / 8);
    // For 16-bit stereo a frame is 4 bytes, so 10 bytes are cut to 8, giving 2 frames.
    data_.resize(data_.size() - data_.size() % frameBytes);
    frames_ = static_cast<std::int64_t>(data_.size() / frameBytes);
}

AudioClip::AudioClip(std::string name, int frequency, int channels, int bitsPerSample, SamplesInFile samples)
    : name_(std::move(name)),
      frequency_(frequency),
      channels_(channels),
      bitsPerSample_(bitsPerSample),
      id_(nextClipId++) {
    // Leaving early keeps source_ empty and frames_ at 0, so data() has nothing to read.
    if (!Playable(channels_, bitsPerSample_, frequency_)) return;
    std::uint64_t frameBytes = static_cast<std::uint64_t>(channels_) * (bitsPerSample_ / 8);
    frames_ = static_cast<std::int64_t>(samples.size / frameBytes);
    source_ = std::move(samples);
    // Trimmed to whole frames, so the buffer data() fills matches frames() exactly.
    source_.size = static_cast<std::uint64_t>(frames_) * frameBytes;
}

AudioClip::AudioClip(std::string name, std::shared_ptr<const std::vector<std::uint8_t>> vorbis)
    : name_(std::move(name)), id_(nextClipId++) {
    VorbisDecoder decoder(vorbis);
    // vorbis_ stays null for a stream that did not open, so data() never tries to decode it.
    if (!decoder.ok()) return;
    frequency_ = decoder.frequency();
    channels_ = decoder.channels();
    frames_ = decoder.frames();
    // Moved last, since the decoder above is built from the same pointer.
    vorbis_ = std::move(vorbis);
}

// Runs only inside the call_once of data(), which is what guards the write to data_.
void AudioClip::Decode() const {
    data_.assign(static_cast<std::size_t>(frames_) * static_cast<std::size_t>(channels_) * 2, 0);
    VorbisDecoder decoder(vorbis_);
    auto* out = reinterpret_cast<std::int16_t*>(data_.data());
    auto want = static_cast<int>(frames_);
    // What a broken stream leaves undecoded stays silent (the buffer starts zeroed).
    if (decoder.Read(out, want) < want) Log::Error("audio clip {}: the stream breaks off early", name_);
}

const std::vector<std::uint8_t>& AudioClip::data() const {
    // Threads that ask at the same time wait here until the first has filled the buffer. A clip
    // built from given samples falls through both tests and keeps them.
    std::call_once(read_, [this] {
        if (vorbis_) return Decode();
        if (source_.file.empty() || source_.size == 0) return;
        data_.resize(source_.size);
        std::ifstream in(source_.file, std::ios::binary);
        if (!in.seekg(static_cast<std::streamoff>(source_.offset)) ||
            !in.read(reinterpret_cast<char*>(data_.data()), static_cast<std::streamsize>(data_.size()))) {
            // Changed or gone since it was opened: the clip keeps its length, as silence.
            Log::Error("audio clip {}: the samples can no longer be read", source_.file.string());
            // Silence is the midpoint 0x80 for unsigned 8-bit samples and 0 for signed 16-bit
            // ones. The whole buffer is overwritten, so a partial read leaves no fragment to be
            // heard.
            std::fill(data_.begin(), data_.end(), bitsPerSample_ == 8 ? 0x80 : 0);
        }
    });
    return data_;
}

AudioClipPtr AudioClip::Empty(std::string name) {
    // A playable shape with no bytes: the constructor accepts it and counts 0 frames.
    return std::make_shared<AudioClip>(std::move(name), 22050, 1, 16, std::vector<std::uint8_t>{});
}

AudioClipPtr AudioClip::LoadVorbis(const std::filesystem::path& file) {
    std::string name = file.stem().string();
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    std::ifstream in(file, std::ios::binary);
    // On error file_size returns the largest possible value, which must not reach the allocation.
    auto bytes = std::make_shared<std::vector<std::uint8_t>>(error ? 0 : size);
    if (error || !in ||
        !in.read(reinterpret_cast<char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()))) {
        Log::Error("audio clip {}: cannot read the file", file.string());
        return Empty(name);
    }
    // Opening a stream reads its codebooks, a good part of a millisecond: once for a good file, and
    // once more only to say what is wrong with a bad one.
    auto clip = std::make_shared<AudioClip>(name, bytes);
    if (clip->empty()) {
        Log::Error("audio clip {}: {}", file.string(), VorbisDecoder(bytes).fault());
        return Empty(name);
    }
    return clip;
}

AudioClipPtr AudioClip::Load(const std::filesystem::path& file) {
    if (file.extension() == ".ogg") return LoadVorbis(file);
    std::string name = file.stem().string();
    std::error_code error;
    const std::uintmax_t fileSize = std::filesystem::file_size(file, error);
    std::ifstream in(file, std::ios::binary);
    if (error || !in) {
        Log::Error("audio clip {}: cannot read the file", file.string());
        return Empty(name);
    }
    Layout layout;
    WavFormat format;
    const char* fault = FindChunks(in, fileSize, layout);
    // The format is examined only once the chunks were found, so the first fault is the one
    // logged.
    if (!fault) fault = ReadFormat(layout.fmt, format);
    if (fault) {
        Log::Error("audio clip {}: {}", file.string(), fault);
        return Empty(name);
    }
    return std::make_shared<AudioClip>(name, format.frequency, format.channels, format.bits,
                                       SamplesInFile{file, layout.dataOffset, layout.dataSize});
}

AudioClipPtr AudioClip::Named(std::string_view name) {
    std::filesystem::path relative(name);
    // Checked before joining, because appending an absolute path would replace the sounds folder
    // altogether. "ui/click" passes; "../click" is refused.
    for (auto& part : relative)
        if (part == ".." || relative.is_absolute()) {
            Log::Error("audio clip '{}': the name must stay inside the sounds folder", name);
            return Empty(std::string(name));
        }
    // The extension is appended to the text, so a dot in the name survives: "step.1" becomes
    // "step.1.ogg".
    return Load(AssetFolder::Sounds() / (std::string(name) + ".ogg"));
}

}  // namespace platform
