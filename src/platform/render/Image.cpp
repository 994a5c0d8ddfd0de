/*
 * Reads single pixels and moves pictures to and from PNG files through stb, with four bytes per
 * pixel throughout.
 */
#include "platform/render/Image.h"

// libstb ships the compiled stb_image and stb_image_write, so only their declarations are needed here.
#include <stb_image.h>
#include <stb_image_write.h>

#include "platform/log/Log.h"

namespace platform {

Color Image::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    // In a picture 10 wide, pixel (3, 2) starts at byte (2 x 10 + 3) x 4 = 92. The casts come
    // before the multiplication, so big pictures do not overflow int.
    const std::uint8_t* p =
        &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
    return Color::Bytes(p[0], p[1], p[2], p[3]);
}

bool Image::SavePng(const std::string& path) const {
    if (empty() || !stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
        Log::Error("could not write the picture {} ({}x{})", path, width, height);
        return false;
    }
    return true;
}

Image Image::LoadPng(const std::string& path) {
    Image image;
    int channels = 0;
    // The final 4 makes stb deliver RGBA whatever the file holds; channels receives the file's own
    // count and does not affect the size copied.
    stbi_uc* data = stbi_load(path.c_str(), &image.width, &image.height, &channels, 4);
    if (!data) {
        Log::Error("could not read the picture {}: {}", path, stbi_failure_reason());
        return {};
    }
    image.rgba.assign(data, data + static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4);
    stbi_image_free(data);
    return image;
}

}  // namespace platform
