// Reading sound files: the generated sounds (Ogg Vorbis), the shapes of PCM WAV file the loader takes,
// and files of either kind it must refuse with one log line and an empty clip.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/AssetFolder.h"
#include "platform/audio/AudioClip.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Builds WAV files byte by byte, writes them to a temporary folder and checks what the loader
// makes of them, next to generated Ogg files read whole, cut short or damaged. Numbers pass
// through Le, which puts the lowest byte first (22 in two bytes is 16 00 in hex); FmtChunk and
// Chunk wrap them into chunks, and Riff puts the file header in front. The fixture's Write saves
// the result, and the tests hand that path to AudioClip::Load. Samples are checked apart from the
// header, since a clip reads them when data() is first called.
std::string Le(std::uint32_t value, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    return out;
}

// The defaults describe plain 16-bit mono PCM at 8000 Hz. The tests fill the fields by position,
// so reordering them would change what each case means.
struct Format {
    std::uint16_t tag = 1;
    std::uint16_t channels = 1;
    std::uint32_t rate = 8000;
    std::uint16_t bits = 16;
};

// The plain body is 16 bytes. The extensible form puts 0xFFFE where the tag was and appends 24
// bytes, the first 2 of them giving the 22 that follow, so the body is 40 bytes and the real tag
// sits inside the extension.
std::string FmtChunk(const Format& f, bool extensible = false) {
    // Bytes for one sample of each channel: stereo at 16 bits gives 2 * 16 / 8 = 4, and at 8000 Hz
    // a byte rate of 32000.
    std::uint16_t frameBytes = static_cast<std::uint16_t>(f.channels * f.bits / 8);
    std::string body = Le(extensible ? 0xFFFE : f.tag, 2) + Le(f.channels, 2) + Le(f.rate, 4) +
                       Le(f.rate * frameBytes, 4) + Le(frameBytes, 2) + Le(f.bits, 2);
    if (extensible) body += Le(22, 2) + Le(f.bits, 2) + Le(0, 4) + Le(f.tag, 2) + std::string(14, '\x01');
    return "fmt " + Le(static_cast<std::uint32_t>(body.size()), 4) + body;
}

// A claimedSize of 0 means the true size; another value lets the header disagree with the content.
std::string Chunk(const std::string& id, const std::string& body, std::uint32_t claimedSize = 0) {
    // RIFF chunks start on even offsets, so an odd body gets one zero byte that its size field
    // does not count: "abc" takes 4 bytes and says 3.
    std::string padded = body + (body.size() % 2 ? std::string(1, '\0') : "");
    return id + Le(claimedSize ? claimedSize : static_cast<std::uint32_t>(body.size()), 4) + padded;
}

std::string Riff(const std::string& chunks) {
    // The size covers "WAVE" and the chunks but not the 8 bytes before them. It comes from the
    // real length, so a data chunk that claims too much does not change it.
    return "RIFF" + Le(static_cast<std::uint32_t>(4 + chunks.size()), 4) + "WAVE" + chunks;
}

class AudioClipTest : public ::testing::Test {
protected:
    // The stream is a temporary, closed at the end of its statement, so the bytes are on disk
    // before the path is returned. Writing a name again replaces the earlier content.
    fs::path Write(const std::string& name, const std::string& bytes) {
        fs::path file = folder_ / name;
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }
    void TearDown() override { fs::remove_all(folder_); }

    // The process id keeps test processes running side by side out of each other's folder.
    // GoogleTest builds a new fixture for each test, so the folder is made again after TearDown
    // has removed it.
    fs::path folder_ = [] {
        fs::path f = fs::temp_directory_path() / ("clip-test-" + std::to_string(::getpid()));
        fs::create_directories(f);
        return f;
    }();
};

TEST_F(AudioClipTest, AGeneratedSoundLoadsByNameWithItsFormatAndLength) {
    AudioClipPtr click = AudioClip::Named("sfx00_click");
    ASSERT_FALSE(click->empty()) << "looked in " << AssetFolder::Sounds();
    EXPECT_EQ(click->name(), "sfx00_click");
    EXPECT_EQ(click->frequency(), 44100);
    EXPECT_EQ(click->channels(), 1);
    EXPECT_EQ(click->bitsPerSample(), 16);
    // 50 ms of click behind the encoder's 256 samples of lead-in.
    EXPECT_NEAR(click->length(), 0.05 + 256.0 / 44100, 1e-4);
    EXPECT_EQ(click->data().size(), static_cast<size_t>(click->frames()) * 2);
    EXPECT_NE(click->vorbis(), nullptr);
}

TEST_F(AudioClipTest, AVorbisFileCutShortPlaysTheStartThatIsThere) {
    AudioClipPtr full = AudioClip::Named("sfx07_fanfare");
    ASSERT_FALSE(full->empty());
    std::ifstream in(AssetFolder::Sounds() / "sfx07_fanfare.ogg", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The last third gone (a download broken off): the clip is as long as the pages that are left say,
    // and those samples are the whole file's.
    AudioClipPtr cut = AudioClip::Load(Write("cut.ogg", bytes.substr(0, bytes.size() * 2 / 3)));
    ASSERT_FALSE(cut->empty());
    EXPECT_LT(cut->frames(), full->frames());
    const auto& samples = cut->data();
    ASSERT_EQ(samples.size(), static_cast<size_t>(cut->frames()) * 2);
    // This form of std::equal takes as many bytes from the full clip as the cut one has, so it
    // relies on the full clip being at least as long.
    EXPECT_TRUE(std::equal(samples.begin(), samples.end(), full->data().begin()));
}

TEST_F(AudioClipTest, PcmFilesOfEveryTakenShapeLoad) {
    struct Case {
        const char* what;
        std::string bytes;
        int channels, bits;
        double length;
    };
    std::string stereo8(1600, '\x80');  // 800 frames of two 8-bit samples: 0.1 s at 8000 Hz
    std::string mono16(2000, '\0');     // 1000 frames: 0.125 s
    // Lengths are whole frames divided by the rate. In the last case 2002 bytes at 4 bytes a frame
    // make 500 frames, 500 / 8000 = 0.0625 s, and the 2 bytes left over are dropped.
    const Case cases[] = {
        {"8-bit stereo", Riff(FmtChunk({1, 2, 8000, 8}) + Chunk("data", stereo8)), 2, 8, 0.1},
        {"a list chunk of odd size before the data",
         Riff(FmtChunk({1, 1, 8000, 16}) + Chunk("LIST", "abc") + Chunk("data", mono16)), 1, 16, 0.125},
        {"extensible header with PCM inside", Riff(FmtChunk({1, 1, 8000, 16}, true) + Chunk("data", mono16)),
         1, 16, 0.125},
        // A writer that never went back to fill in the size: take what is there, in whole frames.
        {"data size larger than the file",
         Riff(FmtChunk({1, 2, 8000, 16}) + Chunk("data", mono16 + "xy", 99999)), 2, 16, 0.0625},
    };
    for (const Case& c : cases) {
        AudioClipPtr clip = AudioClip::Load(Write("shape.wav", c.bytes));
        EXPECT_EQ(clip->channels(), c.channels) << c.what;
        EXPECT_EQ(clip->bitsPerSample(), c.bits) << c.what;
        EXPECT_NEAR(clip->length(), c.length, 1e-9) << c.what;
        EXPECT_EQ(clip->name(), "shape") << c.what;
    }
}

TEST_F(AudioClipTest, SamplesAreReadWhenFirstAskedForAndAFileGoneByThenGivesSilence) {
    std::string samples;
    // The values climb to 299 * 97 = 29003, which fits 16 bits, and no two are alike, so reading
    // from a wrong offset would show. The odd-sized list chunk in front moves the samples away
    // from the usual place.
    for (int i = 0; i < 300; ++i) samples += Le(static_cast<std::uint32_t>(i * 97), 2);
    const std::string bytes =
        Riff(FmtChunk({1, 1, 8000, 16}) + Chunk("LIST", "abc") + Chunk("data", samples));
    AudioClipPtr kept = AudioClip::Load(Write("kept.wav", bytes));
    EXPECT_EQ(std::string(kept->data().begin(), kept->data().end()), samples);

    fs::path file = Write("gone.wav", bytes);
    AudioClipPtr gone = AudioClip::Load(file);
    fs::remove(file);
    // Capture starts after Load, so the one line counted below comes from the data() call that
    // finds the file gone.
    testing::internal::CaptureStderr();
    // Held by reference so that its address can be compared with that of a second call; 300 frames
    // of 2 bytes give the 600 zeros.
    const std::vector<std::uint8_t>& silence = gone->data();
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(gone->frames(), 300);
    EXPECT_EQ(silence, std::vector<std::uint8_t>(600, 0)) << "the same length, silent";
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_NE(log.find(file.string()), std::string::npos) << log;
    EXPECT_EQ(&gone->data(), &silence) << "read once";

    // Cut short after loading: what is missing is silence too, 8-bit silence being the middle value.
    fs::path cut =
        Write("cut.wav", Riff(FmtChunk({1, 1, 8000, 8}) + Chunk("data", std::string(100, '\x10'))));
    AudioClipPtr shortened = AudioClip::Load(cut);
    // Half of the 100 sample bytes remain, yet the whole clip is expected to be 0x80: the samples
    // that could still be read are not kept.
    fs::resize_file(cut, fs::file_size(cut) - 50);
    testing::internal::CaptureStderr();
    EXPECT_EQ(shortened->data(), std::vector<std::uint8_t>(100, 0x80));
    // Ends the capture, which GoogleTest needs before another can start; the text itself is not
    // checked.
    testing::internal::GetCapturedStderr();
}

TEST_F(AudioClipTest, ABadFileGivesOneLogLineAndAnEmptyClip) {
    const std::string pcm(400, '\0');
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"text", "just some words, no sound at all"},
        {"riff-not-wave", "RIFF" + Le(4, 4) + "AVI "},
        {"float", Riff(FmtChunk({3, 1, 8000, 32}) + Chunk("data", pcm))},
        {"24-bit", Riff(FmtChunk({1, 1, 8000, 24}) + Chunk("data", pcm))},
        {"six-channels", Riff(FmtChunk({1, 6, 8000, 16}) + Chunk("data", pcm))},
        {"no-data", Riff(FmtChunk({1, 1, 8000, 16}))},
        {"format-cut-short", Riff("fmt " + Le(16, 4) + "\x01\x00")},
    };
    std::ifstream click(AssetFolder::Sounds() / "sfx00_click.ogg", std::ios::binary);
    std::string vorbis((std::istreambuf_iterator<char>(click)), std::istreambuf_iterator<char>());
    // Makes sure that the first 100 bytes are a real cut and not the whole file.
    ASSERT_GT(vorbis.size(), 200u);
    const std::pair<const char*, std::string> oggCases[] = {
        {"empty-ogg", ""},
        {"wav-named-ogg", Riff(FmtChunk({1, 1, 8000, 16}) + Chunk("data", pcm))},
        {"ogg-headers-cut", vorbis.substr(0, 100)},
        {"ogg-scrambled",
         [&] {
             std::string broken = vorbis;
             // The damage starts at byte 0 and hits each seventh byte, so the start of the file is
             // altered as well as the packets further on.
             for (std::size_t i = 0; i < broken.size(); i += 7)
                 broken[i] = static_cast<char>(broken[i] ^ 0x5A);
             return broken;
         }()},
    };
    // A failed ASSERT leaves just this lambda, so the remaining cases still run. A refused clip is
    // not null and keeps its name, so callers can use it without a check.
    auto check = [&](const char* name, const std::string& bytes, const char* extension) {
        fs::path file = Write(std::string(name) + extension, bytes);
        testing::internal::CaptureStderr();
        AudioClipPtr clip = AudioClip::Load(file);
        std::string log = testing::internal::GetCapturedStderr();
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_TRUE(clip->empty()) << name;
        EXPECT_EQ(clip->length(), 0.0) << name;
        EXPECT_EQ(clip->name(), name);
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << name << ": " << log;
        EXPECT_NE(log.find(file.string()), std::string::npos) << name << ": " << log;
    };
    for (const auto& [name, bytes] : cases) check(name, bytes, ".wav");
    for (const auto& [name, bytes] : oggCases) check(name, bytes, ".ogg");
    EXPECT_TRUE(AudioClip::Load(folder_ / "missing.wav")->empty());
    EXPECT_TRUE(AudioClip::Load(folder_ / "missing.ogg")->empty());
    EXPECT_TRUE(AudioClip::Named("../Sounds/sfx00_click")->empty()) << "names stay inside the sounds folder";
}

}  // namespace
}  // namespace platform
