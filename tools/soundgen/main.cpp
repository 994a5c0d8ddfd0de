// soundgen OUT_DIR NAME...: synthesises the game's sounds into OUT_DIR/NAME.wav. The build names every
// sound it expects; a name the tool does not know, or a sound of the tool's that the build did not
// ask for, is an error, so the two lists cannot drift apart unnoticed.

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <system_error>

#include "Effects.h"
#include "Music.h"
#include "WavWriter.h"

namespace {

using soundgen::Track;

// File names carry the effect's index in the game's effect list, then what it is.
const std::map<std::string, std::function<Track()>> kSounds{
    {"sfx00_click", soundgen::Click},
    {"sfx01_pop", soundgen::PlacementPop},
    {"sfx02_arrival", soundgen::ArrivalChime},
    {"sfx03_whistle", soundgen::DepartureWhistle},
    {"sfx04_pause", soundgen::PauseBlip},
    {"sfx05_soft_tick", soundgen::SoftTick},
    {"sfx06_thud", soundgen::PlacementThud},
    {"sfx07_fanfare", soundgen::ResultFanfare},
    {"sfx08_one_star", soundgen::OneStar},
    {"sfx09_soft_chime", soundgen::SoftChime},
    {"sfx10_locked", soundgen::LockedBuzz},
    {"sfx11_soft_blip", soundgen::SoftBlip},
    {"sfx12_soft_rise", soundgen::SoftRise},
    {"sfx13_two_stars", soundgen::TwoStars},
    {"sfx14_three_stars", soundgen::ThreeStars},
    {"sfx15_bump", soundgen::BumpSqueak},
    {"bgm00_music", soundgen::MusicLoop},
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: soundgen OUT_DIR NAME...\n");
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
        auto sound = kSounds.find(argv[i]);
        if (sound == kSounds.end()) {
            std::fprintf(stderr, "soundgen: no sound named '%s'\n", argv[i]);
            return 1;
        }
        asked.insert(sound->first);
        std::filesystem::path file = folder / (sound->first + ".wav");
        if (!soundgen::WriteWav(file, sound->second())) {
            std::fprintf(stderr, "soundgen: cannot write %s\n", file.c_str());
            return 1;
        }
    }
    for (auto& [name, make] : kSounds)
        if (!asked.count(name)) {
            std::fprintf(stderr, "soundgen: the build does not ask for '%s'\n", name.c_str());
            return 1;
        }
    return 0;
}
