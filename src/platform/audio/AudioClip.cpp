#include "platform/audio/AudioClip.h"

#include <atomic>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>

#include "platform/audio/AssetFolder.h"
#include "platform/log/Log.h"

namespace platform {
namespace {

std::atomic<std::uint64_t> nextClipId{1};

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

std::uint32_t Read32(const std::uint8_t* p) {
    return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24;
}
std::uint16_t Read16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

struct WavFormat {
    int channels = 0;
    int frequency = 0;
    int bits = 0;
};

// Walks the RIFF chunks, returning the "fmt " and "data" chunks' bounds. Chunks are padded to even
// sizes; a data chunk that claims more than the file holds (a writer that never went back to fix the
// size) is cut to what is there.
struct Chunks {
    const std::uint8_t* fmt = nullptr;
    std::size_t fmtSize = 0;
    const std::uint8_t* data = nullptr;
    std::size_t dataSize = 0;
};

const char* FindChunks(const std::vector<std::uint8_t>& file, Chunks& out) {
    if (file.size() < 12 || std::string_view(reinterpret_cast<const char*>(file.data()), 4) != "RIFF" ||
        std::string_view(reinterpret_cast<const char*>(file.data() + 8), 4) != "WAVE")
        return "not a RIFF/WAVE file";
    std::size_t at = 12;
    while (at + 8 <= file.size()) {
        std::string_view id(reinterpret_cast<const char*>(file.data() + at), 4);
        std::size_t size = Read32(file.data() + at + 4);
        std::size_t body = at + 8;
        std::size_t available = file.size() - body;
        if (id == "fmt ") {
            if (size > available) return "format chunk is cut short";
            out.fmt = file.data() + body;
            out.fmtSize = size;
        } else if (id == "data") {
            out.data = file.data() + body;
            out.dataSize = std::min(size, available);
        }
        if (size > available) break;
        at = body + size + (size & 1);
    }
    if (!out.fmt) return "no format chunk";
    if (!out.data) return "no data chunk";
    return nullptr;
}

const char* ReadFormat(const Chunks& chunks, WavFormat& format) {
    if (chunks.fmtSize < 16) return "format chunk too small";
    std::uint16_t tag = Read16(chunks.fmt);
    // Extensible files carry the real format in the first two bytes of their sub-format GUID.
    if (tag == kFormatExtensible && chunks.fmtSize >= 26) tag = Read16(chunks.fmt + 24);
    if (tag != kFormatPcm) return "not PCM (compressed or float samples)";
    format.channels = Read16(chunks.fmt + 2);
    format.frequency = static_cast<int>(Read32(chunks.fmt + 4));
    format.bits = Read16(chunks.fmt + 14);
    if (format.channels != 1 && format.channels != 2) return "only mono and stereo are supported";
    if (format.bits != 8 && format.bits != 16) return "only 8- and 16-bit samples are supported";
    if (format.frequency <= 0 || format.frequency > 384000) return "sample rate out of range";
    return nullptr;
}

std::optional<std::vector<std::uint8_t>> ReadWhole(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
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
    bool playable =
        (channels_ == 1 || channels_ == 2) && (bitsPerSample_ == 8 || bitsPerSample_ == 16) && frequency_ > 0;
    if (!playable) {
        data_.clear();  // a shape no device can play is as good as silence
        return;
    }
    std::size_t frameBytes = static_cast<std::size_t>(channels_) * (bitsPerSample_ / 8);
    data_.resize(data_.size() - data_.size() % frameBytes);
    frames_ = static_cast<std::int64_t>(data_.size() / frameBytes);
}

AudioClipPtr AudioClip::Empty(std::string name) {
    return std::make_shared<AudioClip>(std::move(name), 22050, 1, 16, std::vector<std::uint8_t>{});
}

AudioClipPtr AudioClip::Load(const std::filesystem::path& file) {
    std::string name = file.stem().string();
    auto bytes = ReadWhole(file);
    if (!bytes) {
        Log::Error("audio clip {}: cannot read the file", file.string());
        return Empty(name);
    }
    Chunks chunks;
    WavFormat format;
    const char* fault = FindChunks(*bytes, chunks);
    if (!fault) fault = ReadFormat(chunks, format);
    if (fault) {
        Log::Error("audio clip {}: {}", file.string(), fault);
        return Empty(name);
    }
    std::vector<std::uint8_t> samples(chunks.data, chunks.data + chunks.dataSize);
    return std::make_shared<AudioClip>(name, format.frequency, format.channels, format.bits,
                                       std::move(samples));
}

AudioClipPtr AudioClip::Named(std::string_view name) {
    std::filesystem::path relative(name);
    for (auto& part : relative)
        if (part == ".." || relative.is_absolute()) {
            Log::Error("audio clip '{}': the name must stay inside the sounds folder", name);
            return Empty(std::string(name));
        }
    return Load(AssetFolder::Sounds() / (std::string(name) + ".wav"));
}

}  // namespace platform
