#pragma once
// Opens a web or store address with the platform (the browser, the store app). Addresses can come
// from a server, so only http, https and the stores' own schemes are opened; anything else (files,
// scripts, other apps' schemes) is refused. With no window (headless runs, tests) nothing is opened and
// the request is only logged. Main thread only.

#include <string_view>

namespace platform {

/// True when the platform was asked to open the address.
bool OpenAddress(std::string_view address);
/// Whether OpenAddress would pass this address on.
bool IsOpenableAddress(std::string_view address);

}  // namespace platform
