#pragma once
// A small, sound set of the five stage files for tests: twenty stages (rush hour at stages 5, 10, 15,
// 20), twenty rush-hour layouts, each record on a line of its own so a test can break one record's text.

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/json/JsonCodec.h"
#include "stages/StageDoor1.h"
#include "stages/StageDoor2.h"
#include "stages/StageDoor3.h"
#include "stages/StageMain.h"
#include "stages/StageRushHour.h"

namespace testing_support {

struct StageDataFiles {
    std::vector<game::StageMain> main;
    std::vector<game::StageDoor1> door1;
    std::vector<game::StageDoor2> door2;
    std::vector<game::StageDoor3> door3;
    std::vector<game::StageRushHour> rushHour;

    /// Stage k's trains hold pieces k%20+1 ... and a seat row pattern of their own; every row starts free.
    static StageDataFiles Sound() {
        StageDataFiles files;
        for (int k = 0; k < 20; ++k) {
            const bool rush = k % 5 == 4;
            files.main.push_back({rush ? 1 : 0, {k / 5, k / 5 + 1, k / 5 + 2}});
            files.door1.push_back(MakeDoor<game::StageDoor1>(k, 1));
            files.door2.push_back(MakeDoor<game::StageDoor2>(k, 2));
            files.door3.push_back(MakeDoor<game::StageDoor3>(k, 3));
            const game::StageDoor1 layout = MakeDoor<game::StageDoor1>(k, 4);
            files.rushHour.push_back(
                {layout.piece, layout.isPlaced1, layout.isPlaced2, layout.isPlaced3, layout.LimitPlace});
        }
        return files;
    }

    template <typename Door>
    static Door MakeDoor(int stage, int train) {
        Door door;
        door.piece = {stage % 20 + 1, (stage + train) % 20 + 1, train};
        door.LimitPlace = 3;
        for (int i = 0; i < 10; ++i) {
            door.isPlaced1.push_back(i == 0 || (i + stage) % 4 != 0 ? 1 : 0);
            door.isPlaced2.push_back((i + train) % 3 != 0 ? 1 : 0);
            door.isPlaced3.push_back(i != 9 ? 1 : 0);
        }
        return door;
    }

    /// The file text: a bare array, one compact record per line (record k on line k + 2).
    template <typename T>
    static std::string Text(const std::vector<T>& records) {
        std::string text = "[\n";
        for (std::size_t k = 0; k < records.size(); ++k)
            text += platform::JsonCodec::Write(records[k]) + (k + 1 < records.size() ? ",\n" : "\n");
        return text + "]\n";
    }

    std::array<std::string, 5> Texts() const {
        return {Text(main), Text(door1), Text(door2), Text(door3), Text(rushHour)};
    }
    static constexpr std::array<const char*, 5> kNames = {"Main", "Door1", "Door2", "Door3", "RushHour"};

    /// Writes the texts as <root>/TextAsset/Stage/<name>.json; an empty text leaves that file out.
    static void Write(const std::filesystem::path& root, const std::array<std::string, 5>& texts) {
        const std::filesystem::path dir = root / "TextAsset" / "Stage";
        std::filesystem::create_directories(dir);
        for (std::size_t f = 0; f < texts.size(); ++f) {
            if (texts[f].empty()) continue;
            std::ofstream(dir / (std::string(kNames[f]) + ".json"), std::ios::binary) << texts[f];
        }
    }
};

/// A fresh folder under the system's temporary folder, removed when the object goes.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "boarding-stages-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace testing_support
