/*
 * Decodes a command's string to code points, breaks them into lines that fit the rectangle, then
 * measures and places each line. Measuring and placing add up the same advances and kerning at the
 * same pixel size, so the width used for alignment matches the pens that come out. No state is
 * kept here between calls.
 */
#include "platform/render/TextLayout.h"

#include <cmath>

#include "platform/render/GlyphAtlas.h"
#include "platform/ui/UiDrawList.h"

namespace platform {
namespace {

constexpr std::uint32_t kReplacement = 0xFFFD;

bool IsSpace(std::uint32_t c) { return c == ' ' || c == '\t'; }

}  // namespace

std::vector<std::uint32_t> TextLayout::DecodeUtf8(std::string_view text) {
    std::vector<std::uint32_t> out;
    for (size_t i = 0; i < text.size();) {
        auto b = static_cast<unsigned char>(text[i]);
        int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
        // Also catches a sequence cut off by the end of the text, so the loop below never reads
        // past it.
        if (extra < 0 || i + static_cast<size_t>(extra) >= text.size()) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload bits: E2 82 AC has two extra bytes, so E2 & 0x0F
        // gives 2, and the loop builds 0x20AC.
        std::uint32_t c = extra == 0 ? b : b & (0x3F >> extra);
        bool good = true;
        for (int k = 1; k <= extra; ++k) {
            auto next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((next & 0xC0) != 0x80) good = false;
            c = (c << 6) | (next & 0x3F);
        }
        out.push_back(good ? c : kReplacement);
        // After a bad sequence only the lead byte is skipped, so a valid character right behind it
        // is still decoded.
        i += good ? static_cast<size_t>(extra) + 1 : 1;
    }
    return out;
}

int TextLayout::Width(GlyphAtlas& atlas, const Line& line, int pixels) {
    int width = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        if (i > 0) width += atlas.Kerning(line[i - 1], line[i], pixels);
        width += atlas.Get(line[i], pixels).advance;
    }
    return width;
}

std::vector<TextLayout::Line> TextLayout::Wrap(GlyphAtlas& atlas, const std::vector<std::uint32_t>& text,
                                               int pixels, float maxWidth) {
    // Words carry the spaces in front of them, so a break drops those spaces with it.
    std::vector<Line> lines;
    Line line, word;
    bool lineHasInk = false;
    auto endWord = [&] {
        bool wordHasInk = false;
        for (auto c : word) wordHasInk |= !IsSpace(c);
        Line joined = line;
        joined.insert(joined.end(), word.begin(), word.end());
        // Both need ink: indentation alone never forces a break, a too-wide first word stays
        // whole, and trailing spaces may overhang. Measuring the joined line includes the kerning
        // at the seam.
        if (lineHasInk && wordHasInk && Width(atlas, joined, pixels) > maxWidth) {
            lines.push_back(line);
            size_t ink = 0;
            while (ink < word.size() && IsSpace(word[ink])) ++ink;
            line.assign(word.begin() + static_cast<long>(ink), word.end());
        } else {
            line = std::move(joined);
        }
        lineHasInk |= wordHasInk;
        word.clear();
    };
    for (std::uint32_t c : text) {
        if (c == '\n') {
            endWord();
            lines.push_back(line);
            line.clear();
            lineHasInk = false;
            continue;
        }
        // A word ends at the first space after ink, so "ab  cd" splits into "ab" and "  cd".
        if (IsSpace(c) && !word.empty() && !IsSpace(word.back())) endWord();
        word.push_back(c);
    }
    endWord();
    // Pushed even when empty, so empty text gives one empty line and a final "\n" adds one.
    lines.push_back(line);
    return lines;
}

std::vector<TextLayout::Pen> TextLayout::Layout(GlyphAtlas& atlas, const UiDrawCommand& command) {
    std::vector<Pen> pens;
    const int pixels = GlyphAtlas::PixelsFor(command.fontSize);
    const auto metrics = atlas.MetricsOf(pixels);
    const float width = command.max.x - command.min.x;
    std::vector<Line> lines = Wrap(atlas, DecodeUtf8(command.text), pixels, std::max(width, 1.0f));

    // Three lines with skip 20, ascent 15 and descent -5 are 2 * 20 + 15 + 5 = 60 high.
    const float block = static_cast<float>((static_cast<int>(lines.size()) - 1) * metrics.lineSkip +
                                           metrics.ascent - metrics.descent);
    // With y up, Start rests the block on the bottom edge. Centred in 0..100, a block of 60 has
    // its top at 80.
    float top = command.alignY == UiAlign::Start ? command.min.y + block
                : command.alignY == UiAlign::End ? command.max.y
                                                 : (command.min.y + command.max.y + block) * 0.5f;
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        const float w = static_cast<float>(Width(atlas, line, pixels));
        float left = command.alignX == UiAlign::Start ? command.min.x
                     : command.alignX == UiAlign::End ? command.max.x - w
                                                      : (command.min.x + command.max.x - w) * 0.5f;
        int x = static_cast<int>(std::lround(left));
        const int baseline =
            static_cast<int>(std::lround(top)) - metrics.ascent - static_cast<int>(i) * metrics.lineSkip;
        for (size_t k = 0; k < line.size(); ++k) {
            if (k > 0) x += atlas.Kerning(line[k - 1], line[k], pixels);
            // Spaces get no pen but still move x.
            if (!IsSpace(line[k])) pens.push_back({line[k], x, baseline});
            x += atlas.Get(line[k], pixels).advance;
        }
    }
    return pens;
}

}  // namespace platform
