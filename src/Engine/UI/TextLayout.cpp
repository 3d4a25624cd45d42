/*
 * Breaks a run of characters into lines, then places a textured quad for each drawable glyph. The
 * first pass measures advances and records character ranges with their widths; the second needs
 * the finished line count to find the block's height and its vertical start. Both passes ask the
 * shared font library for the same face and clamped pixel size, so measured and drawn advances
 * agree. Coordinates are pixels with y up, which is why later lines get smaller baselines.
 */
#include "Engine/UI/TextLayout.h"

#include "Engine/Render/FontLibrary.h"

#include <algorithm>
#include <cmath>

namespace Engine::UI {
namespace {

bool IsSpace(char32_t c) {
    return c == ' ' || c == '\t' || c == 0x3000;
}
// Chinese, Japanese and Korean text may break between any two characters.
bool BreaksAnywhere(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x3000 && c <= 0x303F);
}

// Wrapped lines have trailing spaces removed from range and width; a line ended by '\n' or the end
// of the text keeps them.
struct Line {
    size_t begin, end; // characters [begin, end)
    float width;
};

} // namespace

void TextLayout::Build(const std::vector<RichChar>& chars, const TextLayoutParams& p,
                       std::vector<GlyphQuad>& out, glm::vec2& extent) {
    out.clear();
    extent = {0, 0};
    FontLibrary& lib = FontLibrary::Shared();
    const int px = std::clamp(p.pixelSize, 1, 512);
    thread_local std::vector<Line> lines;
    lines.clear();

    auto advance = [&](size_t i) {
        return chars[i].codepoint == '\n' ? 0.0f : lib.GetGlyph(p.face, px, chars[i].codepoint).advance;
    };
    const float maxWidth = p.box.x;
    size_t begin = 0;
    float width = 0;
    size_t lastBreak = 0; // break before this index; 0: none
    for (size_t i = 0; i < chars.size(); ++i) {
        const char32_t c = chars[i].codepoint;
        if (c == '\n') {
            lines.push_back({begin, i, width});
            begin = i + 1, width = 0, lastBreak = 0;
            continue;
        }
        const float a = advance(i);
        // The test i > begin leaves at least one character on a line however narrow the box is,
        // and a space may overhang instead of starting a new line.
        if (p.wrap && maxWidth > 0 && width + a > maxWidth && i > begin && !IsSpace(c)) {
            // Cuts at the last allowed break, or right before i inside an overlong word. With
            // advances of 10 and a width of 50, "abc defg" overflows at 'f': the cut is 4, the
            // first line is "abc" with width 30, and 'd' and 'e' carry over.
            size_t cut = (lastBreak > begin) ? lastBreak : i;
            float w = 0;
            for (size_t k = begin; k < cut; ++k)
                w += advance(k);
            // Spaces at the cut belong to neither line.
            size_t end = cut;
            while (end > begin && IsSpace(chars[end - 1].codepoint))
                w -= advance(--end);
            lines.push_back({begin, end, w});
            begin = cut;
            while (begin < i && IsSpace(chars[begin].codepoint))
                ++begin;
            width = 0;
            for (size_t k = begin; k < i; ++k)
                width += advance(k);
            lastBreak = 0;
        }
        width += a;
        // Looking one character ahead also allows a break between a Latin word and a following CJK
        // character.
        const bool nextBreaks = i + 1 < chars.size() && BreaksAnywhere(chars[i + 1].codepoint);
        if (IsSpace(c) || BreaksAnywhere(c) || nextBreaks) lastBreak = i + 1;
    }
    // Pushed even when empty, so lines.size() - 1 below cannot wrap and empty text still has one
    // line's height.
    lines.push_back({begin, chars.size(), width});

    const FontMetrics m = lib.Metrics(p.face, px);
    const float lineHeight = m.lineHeight * p.lineSpacing;
    const float blockHeight = (lines.size() - 1) * lineHeight + m.ascent + m.descent;
    // Relies on the enum's numbering by rows of three: MiddleRight is 5, giving row 1 and column
    // 2.
    const int row = static_cast<int>(p.alignment) / 3, col = static_cast<int>(p.alignment) % 3;
    // The y of the block's top edge. A block of 40 centred in a box of 100 starts at 70, leaving
    // 30 above and below.
    const float top = row == 0 ? p.box.y : row == 1 ? (p.box.y + blockHeight) * 0.5f : blockHeight;
    float widest = 0;
    const std::shared_ptr<Texture>& atlas = lib.Atlas();
    const float aw = static_cast<float>(atlas->Width()), ah = static_cast<float>(atlas->Height());
    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& line = lines[li];
        widest = std::max(widest, line.width);
        // Baseline and line start are rounded to whole pixels so that centring does not put them
        // at fractions.
        const float baseline = std::round(top - m.ascent - li * lineHeight);
        float pen = std::round(col == 0   ? 0.0f
                               : col == 1 ? (p.box.x - line.width) * 0.5f
                                          : p.box.x - line.width);
        for (size_t i = line.begin; i < line.end; ++i) {
            const FontLibrary::Glyph& g = lib.GetGlyph(p.face, px, chars[i].codepoint);
            if (g.drawable) {
                GlyphQuad q;
                // The vertical offset leads from the baseline to the glyph's top edge, so its
                // height is subtracted to reach the bottom.
                q.lo = {pen + g.offset.x, baseline + g.offset.y - g.atlasRect.h};
                q.hi = {pen + g.offset.x + g.atlasRect.w, baseline + g.offset.y};
                q.uv0 = {g.atlasRect.x / aw, g.atlasRect.y / ah};
                q.uv1 = {(g.atlasRect.x + g.atlasRect.w) / aw, (g.atlasRect.y + g.atlasRect.h) / ah};
                q.color = DrawList::ToRgba8(chars[i].color);
                out.push_back(q);
            }
            pen += g.advance;
        }
    }
    extent = {widest, blockHeight};
}

} // namespace Engine::UI
