#pragma once
// An 8-bit RGBA picture in memory, top row first: what a screenshot reads back and a PNG holds.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/Camera.h"  // Color

namespace platform {

struct Image {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  ///< width * height * 4 bytes, rows from the top

    bool empty() const { return width <= 0 || height <= 0; }
    /// The pixel at (x, y) counted from the top left; transparent black outside the picture.
    Color At(int x, int y) const;

    /// Writes a PNG; false (and one log line naming the file) when it cannot be written.
    bool SavePng(const std::string& path) const;
    /// Reads a PNG; an empty image (and one log line) when the file is missing or not a picture.
    static Image LoadPng(const std::string& path);
};

}  // namespace platform
