/*
 * Turns a resource path into file text by trying candidate names under a root folder, and works
 * out where that root is when none is set. Failures in loading are logged and give an empty
 * optional.
 */
#include "platform/scene/TextResources.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/log/Log.h"

namespace platform {
namespace fs = std::filesystem;

std::optional<std::string> TextResources::Load(std::string_view path) const {
    fs::path relative(path);
    // Compares whole path parts, so a name such as "a..b" passes while "a/../b" is refused.
    for (auto& part : relative)
        if (part == "..") {
            Log::Error("text resource '{}': path leaves the resources folder", path);
            return std::nullopt;
        }
    // Joining an absolute path with operator/ would discard root_ altogether.
    if (relative.is_absolute()) {
        Log::Error("text resource '{}': path must be relative to the resources folder", path);
        return std::nullopt;
    }
    // The empty extension comes first, so a path that already names its extension is matched as
    // given.
    for (const char* ext : {"", ".json", ".txt"}) {
        fs::path file = root_ / (std::string(path) + ext);
        std::error_code ec;
        if (!fs::is_regular_file(file, ec)) continue;
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        if (!in.good() && !in.eof()) {
            Log::Error("text resource '{}': cannot read {}", path, file.string());
            return std::nullopt;
        }
        return text.str();
    }
    Log::Error("text resource '{}': no such file under {}", path, root_.string());
    return std::nullopt;
}

fs::path TextResources::FindDefaultRoot() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // A binary at /app/bin/game tries /app/bin/resources, then /app/resources; a folder counts
        // when it holds TextAsset or settings.json.
        for (fs::path dir : {exe.parent_path() / "resources", exe.parent_path().parent_path() / "resources"})
            if (fs::is_directory(dir / "TextAsset", ec) || fs::is_regular_file(dir / "settings.json", ec))
                return dir;
    }
#ifdef BOARDING_SOURCE_RESOURCES
    return fs::path(BOARDING_SOURCE_RESOURCES);
#else
    return fs::current_path(ec) / "resources";
#endif
}

}  // namespace platform
