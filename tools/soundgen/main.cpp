// soundgen OUT_DIR FILE...: synthesises the game's sounds into OUT_DIR. Each FILE is a sound's name and
// the format to write it in: NAME.ogg (what the game ships) or NAME.wav (to listen to or compare). The
// build names every sound it expects; a name the tool does not know, or a sound of the tool's that the
// build did not ask for, is an error, so the two lists cannot drift apart unnoticed.

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <system_error>

#include "Effects.h"
#include "Music.h"
#include "OggWriter.h"
#include "WavWriter.h"

namespace {

using soundgen::Track;

// Vorbis quality: the effects are short and bright, the music long; both stay clean well below 0.3.
constexpr float kEffectQuality = 0.1f;
constexpr float kMusicQuality = 0.0f;

struct Sound {
    std::function<Track()> make;
    float quality;
};

// File names carry the effect's index in the game's effect list, then what it is.
const std::map<std::string, Sound> kSounds{
    {"sfx00_click", {soundgen::Click, kEffectQuality}},
    {"sfx01_pop", {soundgen::PlacementPop, kEffectQuality}},
    {"sfx02_arrival", {soundgen::ArrivalChime, kEffectQuality}},
    {"sfx03_whistle", {soundgen::DepartureWhistle, kEffectQuality}},
    {"sfx04_pause", {soundgen::PauseBlip, kEffectQuality}},
    {"sfx05_soft_tick", {soundgen::SoftTick, kEffectQuality}},
    {"sfx06_thud", {soundgen::PlacementThud, kEffectQuality}},
    {"sfx07_fanfare", {soundgen::ResultFanfare, kEffectQuality}},
    {"sfx08_one_star", {soundgen::OneStar, kEffectQuality}},
    {"sfx09_soft_chime", {soundgen::SoftChime, kEffectQuality}},
    {"sfx10_locked", {soundgen::LockedBuzz, kEffectQuality}},
    {"sfx11_soft_blip", {soundgen::SoftBlip, kEffectQuality}},
    {"sfx12_soft_rise", {soundgen::SoftRise, kEffectQuality}},
    {"sfx13_two_stars", {soundgen::TwoStars, kEffectQuality}},
    {"sfx14_three_stars", {soundgen::ThreeStars, kEffectQuality}},
    {"sfx15_bump", {soundgen::BumpSqueak, kEffectQuality}},
    {"bgm00_music", {soundgen::MusicLoop, kMusicQuality}},
    {"bgm01_rush", {soundgen::RushHourLoop, kMusicQuality}},
};

bool Write(const std::filesystem::path& file, const Sound& sound) {
    Track track = sound.make();
    return file.extension() == ".ogg" ? soundgen::WriteOgg(file, track, sound.quality)
                                      : soundgen::WriteWav(file, track);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: soundgen OUT_DIR NAME.ogg|NAME.wav...\n");
        return 2;
    }
    std::filesystem::path folder = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        std::fprintf(stderr, "soundgen: cannot make %s: %s\n", folder.c_str(), ec.message().c_str());
        return 1;
    }
    std::set<std::string> asked;
    for (int i = 2; i < argc; ++i) {
        std::filesystem::path file = argv[i];
        if (file.extension() != ".ogg" && file.extension() != ".wav") {
            std::fprintf(stderr, "soundgen: '%s' names no format (.ogg or .wav)\n", argv[i]);
            return 1;
        }
        auto sound = kSounds.find(file.stem().string());
        if (sound == kSounds.end() || file.has_parent_path()) {
            std::fprintf(stderr, "soundgen: no sound named '%s'\n", argv[i]);
            return 1;
        }
        asked.insert(sound->first);
        if (!Write(folder / file, sound->second)) {
            std::fprintf(stderr, "soundgen: cannot write %s\n", (folder / file).c_str());
            return 1;
        }
    }
    for (auto& [name, sound] : kSounds)
        if (!asked.count(name)) {
            std::fprintf(stderr, "soundgen: the build does not ask for '%s'\n", name.c_str());
            return 1;
        }
    return 0;
}
