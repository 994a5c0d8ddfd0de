/*
 * Locates the generated-assets folder once and hands the same path to every later caller.
 */
#include "platform/audio/AssetFolder.h"

#include <system_error>

namespace platform {
namespace fs = std::filesystem;

const fs::path& AssetFolder::Generated() {
    static const fs::path folder = Find();
    return folder;
}

fs::path AssetFolder::Find() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // Both calls report through ec instead of throwing, so a failed lookup moves on to the
    // fallback.
    if (!ec && fs::is_directory(exe.parent_path() / "generated", ec)) return exe.parent_path() / "generated";
#ifdef BOARDING_GENERATED_DIR
    return fs::path(BOARDING_GENERATED_DIR);
#else
    return fs::current_path(ec) / "generated";
#endif
}

}  // namespace platform
