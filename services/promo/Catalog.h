#pragma once
// The apps the server promotes: a JSON array of app records read from the catalog file, with the keys
// the game reads ("Platform", "Package", "Title", "Description", "URL", "VideoURL").

#include <string>
#include <vector>

namespace promo {

struct App {
    int platform = 0;
    std::string package, title, description, url, videoUrl;
};

class Catalog {
public:
    /// Reads the file; on failure returns false and says why in `error`.
    bool Load(const std::string& file, std::string& error);
    /// Parses catalog text (a JSON array of app records; every key is required, Platform a 32-bit
    /// JSON integer).
    bool Parse(const std::string& text, std::string& error);

    /// The apps of platform `platform` other than the asker's own package, as a bare JSON array. A
    /// VideoURL that starts with "/" names one of the server's own videos and is answered after `origin`
    /// ("https://127.0.0.1:8443"), so a catalog need not know the port the server got.
    std::string AnswerFor(const std::string& package, int platform, const std::string& origin) const;
    const std::vector<App>& apps() const { return apps_; }

private:
    std::vector<App> apps_;
};

}  // namespace promo
