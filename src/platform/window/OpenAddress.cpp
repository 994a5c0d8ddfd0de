/*
 * Lets an address through only if it has no spaces or control characters and starts with a listed
 * scheme, then hands it to SDL when a real video driver is running. Each refusal or failure is
 * logged and returns false.
 */
#include "platform/window/OpenAddress.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "platform/log/Log.h"

namespace platform {
namespace {

constexpr std::string_view kSchemes[] = {"https://", "http://", "market://", "itms-apps://"};

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    // The length is compared first so that std::equal never reads past the end of the text.
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               // std::tolower is undefined for negative values, which a plain char can hold.
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

}  // namespace

bool IsOpenableAddress(std::string_view address) {
    // Control characters and spaces have no place in an address, and a desktop opener could split on them.
    for (char c : address)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7F) return false;
    return std::any_of(std::begin(kSchemes), std::end(kSchemes), [&](std::string_view scheme) {
        return StartsWithNoCase(address, scheme) && address.size() > scheme.size();
    });
}

bool OpenAddress(std::string_view address) {
    if (!IsOpenableAddress(address)) {
        Log::Warn("not opening '{}': only web and store addresses are opened", address);
        return false;
    }
    // With video not started the driver stays null and counts as having no window.
    const char* driver = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetCurrentVideoDriver() : nullptr;
    if (!driver || std::string_view(driver) == "offscreen" || std::string_view(driver) == "dummy") {
        Log::Info("would open {} (no window)", address);
        return false;
    }
    // A string_view need not end in a zero, so SDL gets a copy that does.
    if (SDL_OpenURL(std::string(address).c_str()) != 0) {
        Log::Error("could not open {}: {}", address, SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace platform
