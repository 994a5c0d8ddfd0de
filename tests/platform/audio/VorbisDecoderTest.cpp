// Decoding Ogg Vorbis piece by piece, as the audio device streams music: the pieces join into the same
// samples as one whole read, a wrapping read runs on from the end into the start without a gap, and a
// stream that is not Vorbis gives nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "platform/audio/AssetFolder.h"
#include "platform/audio/VorbisDecoder.h"

namespace platform {
namespace {

VorbisDecoder::Bytes Generated(const char* file) {
    std::ifstream in(AssetFolder::Sounds() / file, std::ios::binary);
    return std::make_shared<const std::vector<std::uint8_t>>(std::istreambuf_iterator<char>(in),
                                                             std::istreambuf_iterator<char>());
}

std::vector<std::int16_t> ReadAll(VorbisDecoder& decoder) {
    std::vector<std::int16_t> out(static_cast<std::size_t>(decoder.frames()));
    out.resize(static_cast<std::size_t>(decoder.Read(out.data(), static_cast<int>(out.size()))));
    return out;
}

TEST(VorbisDecoder, PiecesJoinIntoTheWholeAndAWrappingReadRunsOnIntoTheStart) {
    VorbisDecoder::Bytes bytes = Generated("sfx07_fanfare.ogg");
    VorbisDecoder whole(bytes);
    ASSERT_TRUE(whole.ok()) << whole.fault();
    EXPECT_EQ(whole.channels(), 1);
    EXPECT_EQ(whole.frequency(), 44100);
    std::vector<std::int16_t> reference = ReadAll(whole);
    ASSERT_EQ(static_cast<std::int64_t>(reference.size()), whole.frames());
    std::int16_t spare;
    EXPECT_EQ(whole.Read(&spare, 1), 0) << "nothing after the end without wrapping";

    // Two and a half rounds in odd-sized pieces: every piece comes full, and the samples are the
    // stream's, round after round.
    VorbisDecoder looping(bytes);
    const std::size_t n = reference.size();
    std::vector<std::int16_t> played;
    std::vector<std::int16_t> piece(7001);
    while (played.size() < n * 5 / 2) {
        ASSERT_EQ(looping.Read(piece.data(), static_cast<int>(piece.size()), true),
                  static_cast<int>(piece.size()));
        played.insert(played.end(), piece.begin(), piece.end());
    }
    for (std::size_t i = 0; i < played.size(); ++i)
        ASSERT_EQ(played[i], reference[i % n]) << "sample " << i << ", round " << i / n;

    looping.Rewind();
    EXPECT_EQ(ReadAll(looping), reference);
}

TEST(VorbisDecoder, WhatIsNotVorbisGivesNothing) {
    const std::vector<std::uint8_t> notVorbis(4096, 0x4F);
    for (const auto& bytes : {VorbisDecoder::Bytes{}, std::make_shared<const std::vector<std::uint8_t>>(),
                              std::make_shared<const std::vector<std::uint8_t>>(notVorbis)}) {
        VorbisDecoder decoder(bytes);
        EXPECT_FALSE(decoder.ok());
        EXPECT_NE(decoder.fault(), nullptr);
        std::int16_t out[16];
        EXPECT_EQ(decoder.Read(out, 16, true), 0) << "a failed decoder never spins on a wrap";
    }
}

}  // namespace
}  // namespace platform
