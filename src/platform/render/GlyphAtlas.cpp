#include "platform/render/GlyphAtlas.h"

#include <SDL_ttf.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "platform/log/Log.h"

namespace platform {
namespace {

// The rounded face of the game's titles and labels first, the common sans face if it is missing.
constexpr const char* kFontFiles[] = {
    "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf",
    "/usr/share/fonts/truetype/comfortaa/Comfortaa-Regular.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};
constexpr int kPadding = 1;  // empty pixels between glyphs, so linear filtering never bleeds

std::string FindFont() {
    for (const char* path : kFontFiles)
        if (std::error_code ec; std::filesystem::is_regular_file(path, ec)) return path;
    return {};
}

}  // namespace

GlyphAtlas::~GlyphAtlas() {
    for (auto& [key, font] : fonts_) TTF_CloseFont(font);
    if (texture_) glDeleteTextures(1, &texture_);
    if (ttfStarted_) TTF_Quit();
}

bool GlyphAtlas::Init() {
    fontPath_ = FindFont();
    if (fontPath_.empty()) {
        Log::Error("no font found (install fonts-comfortaa or fonts-dejavu-core); text is not drawn");
        return false;
    }
    if (TTF_Init() != 0) {
        Log::Error("SDL_ttf does not start: {}; text is not drawn", TTF_GetError());
        fontPath_.clear();
        return false;
    }
    ttfStarted_ = true;
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    Clear();
    return true;
}

int GlyphAtlas::PixelsFor(float fontSize) {
    return std::clamp(static_cast<int>(std::lround(fontSize)), kMinPixels, kMaxPixels);
}

TTF_Font* GlyphAtlas::Font(int pixels, int outline) {
    auto key = std::make_pair(pixels, outline);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* font = fontPath_.empty() ? nullptr : TTF_OpenFont(fontPath_.c_str(), pixels);
    if (!font) {
        Log::Error("font {} does not open at {} px: {}", fontPath_, pixels, TTF_GetError());
    } else {
        TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
        if (outline > 0) TTF_SetFontOutline(font, outline);
    }
    fonts_[key] = font;  // a failure is remembered too, so it is logged once
    return font;
}

GlyphAtlas::Metrics GlyphAtlas::MetricsOf(int pixels) {
    TTF_Font* font = Font(pixels, 0);
    if (!font) return {pixels, 0, pixels};
    return {TTF_FontAscent(font), TTF_FontDescent(font), TTF_FontLineSkip(font)};
}

int GlyphAtlas::Kerning(std::uint32_t previous, std::uint32_t codepoint, int pixels) {
    TTF_Font* font = Font(pixels, 0);
    return font ? TTF_GetFontKerningSizeGlyphs32(font, previous, codepoint) : 0;
}

const GlyphAtlas::Glyph& GlyphAtlas::Get(std::uint32_t codepoint, int pixels, int outline) {
    auto key = std::make_tuple(codepoint, pixels, outline);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    Glyph glyph = Rasterise(codepoint, pixels, outline);
    // A glyph that did not fit is not remembered: it is made again once the texture is emptied.
    if (!glyph.ok && full_) {
        unplaced_ = glyph;
        return unplaced_;
    }
    return glyphs_.emplace(key, glyph).first->second;
}

GlyphAtlas::Glyph GlyphAtlas::Rasterise(std::uint32_t codepoint, int pixels, int outline) {
    Glyph glyph;
    TTF_Font* font = Font(pixels, outline);
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    if (!font || TTF_GlyphMetrics32(font, codepoint, &minX, &maxX, &minY, &maxY, &advance) != 0) return glyph;
    glyph.advance = advance;
    SDL_Surface* surface = TTF_RenderGlyph32_Blended(font, codepoint, SDL_Color{255, 255, 255, 255});
    if (!surface) return glyph;
    // The surface spans the line from the ascent down (and the outline above it), starting at the pen
    // (or left of it for glyphs that reach back, and the outline further left); only the part with ink
    // goes into the texture.
    SDL_LockSurface(surface);
    std::vector<std::uint8_t> alpha(static_cast<size_t>(surface->w * surface->h));
    int x0 = surface->w, y0 = surface->h, x1 = -1, y1 = -1;
    for (int y = 0; y < surface->h; ++y) {
        auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(surface->pixels) +
                                                           y * surface->pitch);
        for (int x = 0; x < surface->w; ++x) {
            auto a = static_cast<std::uint8_t>(row[x] >> 24);
            alpha[static_cast<size_t>(y * surface->w + x)] = a;
            if (a) x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
    }
    SDL_UnlockSurface(surface);
    const int surfaceWidth = surface->w;
    SDL_FreeSurface(surface);
    glyph.ok = true;
    if (x1 < 0) return glyph;  // a space: advance only

    glyph.width = x1 - x0 + 1;
    glyph.height = y1 - y0 + 1;
    glyph.left = std::min(0, minX) - outline + x0;
    // An outlined font reports its ascent grown by twice the outline; the plain one's is the baseline's
    // true distance from the surface's top, less the outline the surface adds above.
    glyph.top = MetricsOf(pixels).ascent + outline - y0;
    int ax = 0, ay = 0;
    if (!Place(glyph.width, glyph.height, ax, ay)) {
        glyph.ok = false;
        return glyph;
    }
    std::vector<std::uint8_t> ink(static_cast<size_t>(glyph.width * glyph.height));
    for (int y = 0; y < glyph.height; ++y)
        std::copy_n(&alpha[static_cast<size_t>((y0 + y) * surfaceWidth + x0)], glyph.width,
                    &ink[static_cast<size_t>(y * glyph.width)]);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, ax, ay, glyph.width, glyph.height, GL_RED, GL_UNSIGNED_BYTE,
                    ink.data());
    const float s = 1.0f / kSize;
    glyph.u0 = ax * s, glyph.v0 = ay * s;
    glyph.u1 = (ax + glyph.width) * s, glyph.v1 = (ay + glyph.height) * s;
    return glyph;
}

bool GlyphAtlas::Place(int width, int height, int& x, int& y) {
    if (width + kPadding > kSize || height + kPadding > kSize) return false;
    if (shelfX_ + width + kPadding > kSize) {
        shelfY_ += shelfHeight_;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    if (shelfY_ + height + kPadding > kSize) {
        full_ = true;
        return false;
    }
    x = shelfX_;
    y = shelfY_;
    shelfX_ += width + kPadding;
    shelfHeight_ = std::max(shelfHeight_, height + kPadding);
    return true;
}

void GlyphAtlas::BeginFrame() {
    if (full_) Clear();
}

void GlyphAtlas::Clear() {
    glyphs_.clear();
    shelfX_ = shelfY_ = shelfHeight_ = 0;
    full_ = false;
    if (!texture_) return;
    std::vector<std::uint8_t> zeros(static_cast<size_t>(kSize) * kSize, 0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kSize, kSize, 0, GL_RED, GL_UNSIGNED_BYTE, zeros.data());
}

}  // namespace platform
