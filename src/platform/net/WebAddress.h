#pragma once
// Small checks and encodings for web addresses that come from outside (a server's answer, a cache).

#include <string>
#include <string_view>

namespace platform {

class WebAddress {
public:
    /// True for an absolute "http://" or "https://" address (scheme in any case) with a host, and no
    /// spaces or control characters. Anything else (file:, javascript:, intent:, relative paths) is not
    /// something the game opens or plays.
    static bool IsHttp(std::string_view address);
    /// Percent-encodes a query value: letters, digits and "-._~" stay as they are (so a valid package
    /// id is sent unchanged), every other byte becomes %XX.
    static std::string EscapeQueryValue(std::string_view value);
};

}  // namespace platform
