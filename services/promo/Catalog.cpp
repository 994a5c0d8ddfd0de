/*
 * Reads the list of promoted apps from JSON and turns it into the answer for one asking game. Load
 * fetches the file's text and hands it to Parse, which checks the records and fills apps_;
 * AnswerFor then filters that list without changing it. Failures in loading come back as false
 * with a message, not as exceptions from the JSON library.
 */
#include "Catalog.h"

#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

namespace promo {

bool Catalog::Load(const std::string& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read " + file;
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (!Parse(text.str(), error)) {
        // Parse knows nothing of the file, so its name is put in front of the message here.
        error = file + ": " + error;
        return false;
    }
    return true;
}

bool Catalog::Parse(const std::string& text, std::string& error) {
    try {
        const nlohmann::json document = nlohmann::json::parse(text);
        if (!document.is_array()) {
            error = "the catalog must be a JSON array of app records";
            return false;
        }
        // Records gather in a local list and replace apps_ only after the last one has passed, so
        // a failed parse leaves the earlier catalog whole. An empty array is accepted and gives an
        // empty catalog.
        std::vector<App> apps;
        for (size_t i = 0; i < document.size(); ++i) {
            const auto& record = document[i];
            // The inner try exists to name the record: at() throws on a missing key and get() on a
            // wrong type. Counting starts at zero, so a missing Title in the third record reports
            // "app record 2".
            try {
                // The library would cast 2.5 or 1e10 to an int without a word; take JSON integers only.
                const nlohmann::json& platform = record.at("Platform");
                if (!platform.is_number_integer() || platform < std::numeric_limits<int>::min() ||
                    platform > std::numeric_limits<int>::max()) {
                    error = "app record " + std::to_string(i) + ": Platform must be a whole number from " +
                            std::to_string(std::numeric_limits<int>::min()) + " to " +
                            std::to_string(std::numeric_limits<int>::max()) + ", not " + platform.dump();
                    return false;
                }
                apps.push_back(
                    {platform.get<int>(), record.at("Package").get<std::string>(),
                     record.at("Title").get<std::string>(), record.at("Description").get<std::string>(),
                     record.at("URL").get<std::string>(), record.at("VideoURL").get<std::string>()});
            } catch (const nlohmann::json::exception& e) {
                error = "app record " + std::to_string(i) + ": " + e.what();
                return false;
            }
        }
        apps_ = std::move(apps);
        return true;
    } catch (const nlohmann::json::exception& e) {
        error = e.what();
        return false;
    }
}

// Keeps the catalog's order. When no app matches, the result is the empty array [] and not null,
// because answer starts out as an array.
std::string Catalog::AnswerFor(const std::string& package, int platform, const std::string& origin) const {
    nlohmann::json answer = nlohmann::json::array();
    for (const App& app : apps_) {
        if (app.platform != platform || app.package == package) continue;
        answer.push_back(
            {{"Platform", app.platform},
             {"Package", app.package},
             {"Title", app.title},
             {"Description", app.description},
             {"URL", app.url},
             {"VideoURL", app.videoUrl.starts_with('/') ? origin + app.videoUrl : app.videoUrl}});
    }
    // Compact output with UTF-8 left unescaped. Invalid bytes become the replacement character,
    // where the default handler would throw.
    return answer.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace promo
