#pragma once
// Lays a text command out in its rectangle: lines split at "\n" and wrapped at spaces when wider than
// the rectangle (a single word wider than it stays whole), each line aligned on its own, the block
// aligned as a whole. Pen positions are whole pixels so that glyphs land on the pixel grid.

#include <cstdint>
#include <string_view>
#include <vector>

namespace platform {

class GlyphAtlas;
struct UiDrawCommand;

class TextLayout {
public:
    struct Pen {
        std::uint32_t codepoint;
        int x, y;  ///< the glyph's origin on the baseline, pixels, y up
    };

    static std::vector<Pen> Layout(GlyphAtlas& atlas, const UiDrawCommand& command);
    /// Code points of UTF-8 text; a malformed byte reads as U+FFFD.
    static std::vector<std::uint32_t> DecodeUtf8(std::string_view text);

private:
    using Line = std::vector<std::uint32_t>;
    static std::vector<Line> Wrap(GlyphAtlas& atlas, const std::vector<std::uint32_t>& text, int pixels,
                                  float maxWidth);
    static int Width(GlyphAtlas& atlas, const Line& line, int pixels);
};

}  // namespace platform
