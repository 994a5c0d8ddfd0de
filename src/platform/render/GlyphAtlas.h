#pragma once
// Glyphs rasterised by SDL2_ttf at the exact pixel sizes the interface asks for, packed into one
// single-channel texture. A glyph is made the first time it is drawn; when the texture fills up, it is
// emptied and refilled from the next frame on. Fonts come from the system's font packages.
// Needs a current GL context; main thread only.

#include <cstdint>
#include <map>
#include <string>
#include <tuple>

struct _TTF_Font;

namespace platform {

class GlyphAtlas {
public:
    static constexpr int kSize = 2048;  ///< the texture's side, pixels
    static constexpr int kMinPixels = 4, kMaxPixels = 256;

    struct Glyph {
        bool ok = false;
        int advance = 0;        ///< pen movement, pixels
        int left = 0, top = 0;  ///< bitmap's top-left from the pen on the baseline, y up
        int width = 0, height = 0;
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  ///< texture coordinates of the top-left and bottom-right
    };
    struct Metrics {
        int ascent = 0, descent = 0, lineSkip = 0;  ///< pixels; descent is negative
    };

    GlyphAtlas() = default;
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    /// Opens the font and makes the texture; false (logged) when no font file is found.
    bool Init();
    /// The path of the font in use, or empty.
    const std::string& fontPath() const { return fontPath_; }

    /// Fonts are sized in whole pixels, kMinPixels .. kMaxPixels.
    static int PixelsFor(float fontSize);
    Metrics MetricsOf(int pixels);
    /// The glyph of `codepoint` at `pixels`, with an outline of `outline` pixels around it when > 0
    /// (an outline glyph is the bigger shape drawn behind the plain one). ok is false when the font has
    /// no such glyph or the texture is full this frame.
    const Glyph& Get(std::uint32_t codepoint, int pixels, int outline = 0);
    int Kerning(std::uint32_t previous, std::uint32_t codepoint, int pixels);

    /// Empties the texture when it filled up during the last frame. Call once at the start of a frame.
    void BeginFrame();
    unsigned texture() const { return texture_; }

private:
    _TTF_Font* Font(int pixels, int outline);
    Glyph Rasterise(std::uint32_t codepoint, int pixels, int outline);
    bool Place(int width, int height, int& x, int& y);
    void Clear();

    std::string fontPath_;
    std::map<std::pair<int, int>, _TTF_Font*> fonts_;  // (pixels, outline)
    std::map<std::tuple<std::uint32_t, int, int>, Glyph> glyphs_;
    Glyph unplaced_;
    unsigned texture_ = 0;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
    bool full_ = false;
    bool ttfStarted_ = false;
};

}  // namespace platform
