// The sounds the build synthesises: every one the game's effect list and music need is there, in the
// format the game expects, short where it should be short, each different from the others, and each
// piece of music long, never a shorter loop played over again, and joined without a jump where its end
// meets its start.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace platform {
namespace {

struct Expected {
    const char* name;
    double shortest, longest;  // seconds
};

const Expected kSounds[] = {
    {"sfx00_click", 0.02, 0.1},     {"sfx01_pop", 0.05, 0.3},      {"sfx02_arrival", 0.5, 2.0},
    {"sfx03_whistle", 0.5, 2.0},    {"sfx04_pause", 0.1, 0.4},     {"sfx05_soft_tick", 0.02, 0.5},
    {"sfx06_thud", 0.1, 0.5},       {"sfx07_fanfare", 0.8, 2.5},   {"sfx08_one_star", 0.3, 1.5},
    {"sfx09_soft_chime", 0.1, 1.5}, {"sfx10_locked", 0.15, 0.6},   {"sfx11_soft_blip", 0.05, 0.5},
    {"sfx12_soft_rise", 0.1, 0.5},  {"sfx13_two_stars", 0.4, 1.5}, {"sfx14_three_stars", 0.5, 1.8},
    {"sfx15_bump", 0.05, 0.3},      {"bgm00_music", 90.0, 150.0},  {"bgm01_rush", 45.0, 150.0},
};
const char* const kMusic[] = {"bgm00_music", "bgm01_rush"};

std::int16_t Sample(const AudioClip& clip, std::int64_t frame) {
    const auto* p = clip.data().data() + frame * 2;
    return static_cast<std::int16_t>(p[0] | p[1] << 8);
}

TEST(GeneratedSounds, EveryEffectAndTheMusicArePresentShortAndDistinct) {
    std::set<std::vector<std::uint8_t>> contents;
    for (const Expected& e : kSounds) {
        AudioClipPtr clip = AudioClip::Named(e.name);
        ASSERT_FALSE(clip->empty()) << e.name;
        EXPECT_EQ(clip->frequency(), 44100) << e.name;
        EXPECT_EQ(clip->channels(), 1) << e.name;
        EXPECT_EQ(clip->bitsPerSample(), 16) << e.name;
        EXPECT_GE(clip->length(), e.shortest) << e.name;
        EXPECT_LE(clip->length(), e.longest) << e.name;
        // Effects start and end in silence, so starting or cutting one off does not click. (The music
        // loops: where its end meets its start is checked below.)
        if (std::string_view(e.name).starts_with("sfx")) {
            EXPECT_LT(std::abs(Sample(*clip, 0)), 64) << e.name;
            EXPECT_LT(std::abs(Sample(*clip, clip->frames() - 1)), 64) << e.name;
        }
        contents.insert(clip->data());
    }
    EXPECT_EQ(contents.size(), std::size(kSounds)) << "two sounds came out the same";
}

TEST(GeneratedSounds, TheMusicIsHeardThroughoutAndJoinsItsEndToItsStart) {
    for (const char* name : kMusic) {
        AudioClipPtr music = AudioClip::Named(name);
        ASSERT_FALSE(music->empty()) << name;
        // No silent stretch longer than a quarter of a second anywhere in the loop.
        std::int64_t quiet = 0, longestQuiet = 0;
        for (std::int64_t i = 0; i < music->frames(); ++i) {
            quiet = std::abs(Sample(*music, i)) < 100 ? quiet + 1 : 0;
            longestQuiet = std::max(longestQuiet, quiet);
        }
        EXPECT_LT(longestQuiet, music->frequency() / 4) << name;
        // The step from the last sample back to the first is no bigger than steps inside the music.
        int largestStep = 0;
        for (std::int64_t i = 1; i < music->frames(); ++i)
            largestStep = std::max(largestStep, std::abs(Sample(*music, i) - Sample(*music, i - 1)));
        EXPECT_LE(std::abs(Sample(*music, 0) - Sample(*music, music->frames() - 1)), largestStep / 4) << name;
    }
}

// A piece that is a shorter loop played again and again matches itself shifted by that loop's length.
// Every shift from 2 s to half the piece, in steps of a tenth of a second, leaves it far from itself.
TEST(GeneratedSounds, NoPieceOfMusicRepeatsAShorterLoop) {
    for (const char* name : kMusic) {
        AudioClipPtr music = AudioClip::Named(name);
        ASSERT_FALSE(music->empty()) << name;
        const std::int64_t n = music->frames(), stride = 16;  // every 16th sample is plenty to compare
        double energy = 0;
        for (std::int64_t i = 0; i < n; i += stride) energy += std::pow(Sample(*music, i), 2);
        double closest = 1e9, closestAt = 0;
        for (std::int64_t shift = 2 * music->frequency(); shift <= n / 2; shift += music->frequency() / 10) {
            double difference = 0;
            for (std::int64_t i = 0; i < n; i += stride)
                difference += std::pow(Sample(*music, i) - Sample(*music, (i + shift) % n), 2);
            double relative = std::sqrt(difference / energy);
            if (relative < closest) {
                closest = relative;
                closestAt = static_cast<double>(shift) / music->frequency();
            }
        }
        EXPECT_GT(closest, 0.5) << name << " nearly repeats itself " << closestAt << " s on";
    }
}

}  // namespace
}  // namespace platform
