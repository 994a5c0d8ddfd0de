#pragma once
// Which files of the videos folder are served, the same for the server and the static site: a plain
// name (no path, not hidden) of a video type, lying in the folder itself once symlinks are resolved.

#include <filesystem>
#include <optional>
#include <string>

namespace promo {

/// The content type of a video file by its extension; null for anything else.
const char* VideoType(const std::filesystem::path& file);

/// True for a name the videos route accepts: [A-Za-z0-9][A-Za-z0-9._-]{0,127}.
bool IsVideoName(const std::string& name);

/// The file `name` names in `folder` (already canonical), resolved; nothing when it is not served.
std::optional<std::filesystem::path> ServedVideo(const std::filesystem::path& folder,
                                                 const std::string& name);

}  // namespace promo
