/*
 * Writes one game's promotion answers to disk. WriteSite makes the folders, stores the catalog's
 * answer for one package and platform, then copies the videos that pass ServedVideo, the test the
 * server's video route also uses. A failing step ends the run with `error` set, and whatever was
 * written before it stays.
 */
#include "StaticSite.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>

#include "VideoFolder.h"

namespace promo {

namespace fs = std::filesystem;

namespace {

// A failed open or write leaves the stream in a failed state, so the one test after the flush
// covers opening, writing and flushing.
bool WriteFile(const fs::path& file, const std::string& text, std::string& error) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    if (out.flush()) return true;
    error = "cannot write " + file.string();
    return false;
}

bool CopyVideos(const std::string& from, const fs::path& to, std::string& error) {
    std::error_code ec;
    const fs::path folder = fs::canonical(from, ec);
    if (ec) {
        error = "cannot use the videos folder " + from + ": " + ec.message();
        return false;
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        // An entry that is not served is skipped without an error. The copy keeps the entry's own
        // name, not that of a symlink's target, so the catalog's addresses still match.
        const std::optional<fs::path> file = ServedVideo(folder, name);
        if (!file) continue;
        // A copy, never a link: the site must not depend on the folder it was made from.
        fs::copy_file(*file, to / name, fs::copy_options::overwrite_existing, ec);
        if (ec) {
            error = "cannot copy " + file->string() + ": " + ec.message();
            return false;
        }
    }
    // If the folder cannot be opened, the loop runs zero times and `ec` still holds the reason
    // here.
    if (ec) error = "cannot read the videos folder " + from + ": " + ec.message();
    return !ec;
}

}  // namespace

bool WriteSite(const Catalog& catalog, const SiteOptions& options, std::string& error) {
    const fs::path root(options.folder);
    std::error_code ec;
    fs::create_directories(root / "crosspromotion", ec);
    if (!ec) fs::create_directories(root / "videos", ec);
    if (ec) {
        error = "cannot make " + root.string() + ": " + ec.message();
        return false;
    }
    const std::string answer = catalog.AnswerFor(options.package, options.platform, options.origin);
    if (!WriteFile(root / "crosspromotion" / "serve_ads_video.php", answer, error)) return false;
    return options.videos.empty() || CopyVideos(options.videos, root / "videos", error);
}

}  // namespace promo
