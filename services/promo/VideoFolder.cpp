/*
 * Decides whether a requested name may be served as a video: first by its spelling, then by what
 * it resolves to on disk.
 */
#include "VideoFolder.h"

#include <cctype>
#include <system_error>

namespace promo {

namespace fs = std::filesystem;

// The comparison is case-sensitive: "clip.mp4" has a type, "clip.MP4" gets null.
const char* VideoType(const fs::path& file) {
    const std::string ext = file.extension().string();
    if (ext == ".mp4" || ext == ".m4v") return "video/mp4";
    if (ext == ".webm") return "video/webm";
    if (ext == ".mkv") return "video/x-matroska";
    return nullptr;
}

bool IsVideoName(const std::string& name) {
    // Requiring a letter or digit first rules out "..", and hidden names too.
    if (name.empty() || name.size() > 128 || !std::isalnum(static_cast<unsigned char>(name[0]))) return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_' && c != '-') return false;
    return true;
}

std::optional<fs::path> ServedVideo(const fs::path& folder, const std::string& name) {
    if (!IsVideoName(name)) return std::nullopt;
    std::error_code ec;
    const fs::path file = fs::canonical(folder / name, ec);
    // The type and parent are checked on the resolved path, so a symlink is judged by its target.
    // `folder` must be canonical, or the parent comparison fails for every file.
    if (ec || VideoType(file) == nullptr || file.parent_path() != folder || !fs::is_regular_file(file, ec))
        return std::nullopt;
    return file;
}

}  // namespace promo
