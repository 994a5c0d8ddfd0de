#pragma once
// The promotion as a static folder, for a CDN or a standard web server to serve at the scale of many
// players (the README says how): the files a server needs to give the game the answers promo-server
// gives it.
//   DIR/crosspromotion/serve_ads_video.php  the app list, exactly promo-server's answer to
//                                           ?pkg=PACKAGE&plt=PLATFORM (served as application/json)
//   DIR/videos/NAME                         a copy of every video promo-server would serve
// Static files cannot look at the query: the folder answers one game (its package and platform). The
// catalog's own video addresses ("/videos/...") are written after `origin`, where the folder is served.

#include <string>

#include "Catalog.h"

namespace promo {

struct SiteOptions {
    std::string folder;   ///< where the site is written; created, its two files replaced
    std::string origin;   ///< "https://HOST[:PORT]" the site is served from
    std::string package;  ///< the game's own package id, left out of its list
    int platform = 1;
    std::string videos;  ///< the videos folder to copy from; empty: none
};

/// Writes the site; false with `error` set when a file cannot be written.
bool WriteSite(const Catalog& catalog, const SiteOptions& options, std::string& error);

}  // namespace promo
