#pragma once
// A stage folder beyond the shipped one: the shipped stage files with more stages added after the last,
// each a copy of stage 1's records (a plain, non-rush-hour stage). Written as
// <root>/TextAsset/Stage/<name>.json, the layout the game's resources and build/stage-check read.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "stages/JsonParser.h"
#include "stages/StageDoor1.h"
#include "stages/StageDoor2.h"
#include "stages/StageDoor3.h"
#include "stages/StageMain.h"

namespace testing_support {

namespace more_stages {

inline const std::filesystem::path& ShippedFolder() {
    static const std::filesystem::path folder =
        std::filesystem::path(BOARDING_SOURCE_RESOURCES) / "TextAsset" / "Stage";
    return folder;
}

template <typename T>
void CopyWithMore(const std::filesystem::path& to, const char* name, int more) {
    std::ifstream in(ShippedFolder() / name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::vector<T> records = game::JsonParser::FromJson<T>(game::JsonParser::Wrap(text.str()));
    const T first = records.at(0);
    for (int k = 0; k < more; ++k) records.push_back(first);
    std::ofstream(to / name, std::ios::binary) << game::JsonParser::Unwrap(game::JsonParser::ToJson(records));
}

}  // namespace more_stages

/// Writes the shipped stage files with `more` stages added under `root`; gives the stage folder.
inline std::filesystem::path WriteStagesWithMore(const std::filesystem::path& root, int more) {
    const std::filesystem::path dir = root / "TextAsset" / "Stage";
    std::filesystem::create_directories(dir);
    more_stages::CopyWithMore<game::StageMain>(dir, "Main.json", more);
    more_stages::CopyWithMore<game::StageDoor1>(dir, "Door1.json", more);
    more_stages::CopyWithMore<game::StageDoor2>(dir, "Door2.json", more);
    more_stages::CopyWithMore<game::StageDoor3>(dir, "Door3.json", more);
    std::filesystem::copy_file(more_stages::ShippedFolder() / "RushHour.json", dir / "RushHour.json",
                               std::filesystem::copy_options::overwrite_existing);
    return dir;
}

}  // namespace testing_support
