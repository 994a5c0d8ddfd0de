#pragma once
// A colour as the renderer and the interface both take it: four floats 0..1, not premultiplied.

namespace platform {

struct Color {
    float r = 0, g = 0, b = 0, a = 1;  ///< 0..1; the game writes 8-bit values divided by 255
    static Color Bytes(int r, int g, int b, int a = 255) {
        return {r / 255.f, g / 255.f, b / 255.f, a / 255.f};
    }
    bool operator==(const Color&) const = default;
};

}  // namespace platform
