/*
 * A plain data record of six public fields, which the macro at the end ties to JSON so that
 * JsonCodec can read whole lists of it.
 */
#pragma once
// One promoted app as the promotion server describes it. The JSON keys are the field names.

#include <string>

#include "platform/json/JsonCodec.h"

namespace game {

class B_App {
public:
    int Platform = 0;
    std::string Package;
    std::string Title;
    std::string Description;
    std::string URL;
    // The one field without an accessor pair; SDKController passes it to the video panel directly.
    std::string VideoURL;

    int AppPlatform() const { return Platform; }
    void AppPlatform(int value) { Platform = value; }
    const std::string& AppPackage() const { return Package; }
    void AppPackage(std::string value) { Package = std::move(value); }
    const std::string& AppTitle() const { return Title; }
    void AppTitle(std::string value) { Title = std::move(value); }
    const std::string& AppDescription() const { return Description; }
    void AppDescription(std::string value) { Description = std::move(value); }
    const std::string& AppURL() const { return URL; }
    void AppURL(std::string value) { URL = std::move(value); }
};

// Renaming a field here changes its JSON key, so the server's answers and already cached lists
// would no longer match.
PLATFORM_JSON_RECORD(B_App, Platform, Package, Title, Description, URL, VideoURL)

}  // namespace game
