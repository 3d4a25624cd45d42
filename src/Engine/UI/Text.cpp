/*
 * Draws a label by turning its string into coloured characters, those into glyph quads, and the
 * quads into triangles on the draw list. Layout works in pixels at the label's current scale and
 * drawing divides that scale out again, so glyphs are requested at the size they appear. The quads
 * are kept between frames and rebuilt when an input or the font library's generation differs from
 * the last layout.
 */
#include "Engine/UI/Text.h"

#include "Engine/Core/RectTransform.h"
#include "Engine/Render/FontLibrary.h"

#include <algorithm>
#include <cmath>

namespace Engine::UI {

float Text::PixelScale() const {
    const glm::mat4 m = GetTransform().LocalToWorld();
    // The length of the transformed y axis is the vertical scale. A collapsed transform yields 1
    // because callers divide by this value.
    const float s = glm::length(glm::vec2(m[1][0], m[1][1]));
    return s > 1e-6f ? s : 1.0f;
}

void Text::Relayout(float scale) {
    glm::vec2 lo, hi;
    LocalRect(lo, hi);
    TextLayoutParams p;
    p.face = font ? font->Face() : Font::Default()->Face();
    // A font size of 24 at scale 1.5 asks for 36 pixel glyphs; the floor of 1 covers tiny scales.
    p.pixelSize = std::max(1, static_cast<int>(std::lround(fontSize * scale)));
    p.box = (hi - lo) * scale;
    p.alignment = alignment;
    p.wrap = wrap;
    p.lineSpacing = lineSpacing;
    const Color c = DrawnColor();
    FontLibrary& lib = FontLibrary::Shared();
    // Laying out may fill the atlas and start a new generation: then lay out once more.
    const bool same = m_laidOnce && m_laidText == text && m_laidColor == c && m_laidRich == richText &&
                      m_laidScale == scale && m_laidParams.face == p.face &&
                      m_laidParams.pixelSize == p.pixelSize && m_laidParams.box == p.box &&
                      m_laidParams.alignment == p.alignment && m_laidParams.wrap == p.wrap &&
                      m_laidParams.lineSpacing == p.lineSpacing && m_laidGeneration == lib.Generation();
    if (same) return;
    for (int attempt = 0; attempt < 2; ++attempt) {
        const uint32_t generation = lib.Generation();
        RichText::Parse(text, c, richText, m_chars);
        TextLayout::Build(m_chars, p, m_quads, m_extent);
        // Quads hold atlas coordinates, so those made before a generation change may be stale. The
        // second pass usually finds its glyphs already present; the loop stops at two.
        m_laidGeneration = lib.Generation();
        if (m_laidGeneration == generation) break;
    }
    m_laidText = text;
    m_laidColor = c;
    m_laidRich = richText;
    m_laidParams = p;
    m_laidScale = scale;
    m_laidOnce = true;
}

glm::vec2 Text::PreferredSize() {
    const float scale = PixelScale();
    std::vector<RichChar> chars;
    RichText::Parse(text, color, richText, chars);
    TextLayoutParams p;
    p.face = font ? font->Face() : Font::Default()->Face();
    p.pixelSize = std::max(1, static_cast<int>(std::lround(fontSize * scale)));
    // Without wrapping only '\n' ends a line, so the empty box left in the parameters does not
    // affect the extent.
    p.wrap = false;
    p.lineSpacing = lineSpacing;
    std::vector<GlyphQuad> quads;
    glm::vec2 extent;
    TextLayout::Build(chars, p, quads, extent);
    return extent / scale;
}

void Text::Draw(UIDrawContext& ctx) {
    if (text.empty() || DrawnColor().a <= 0.0f) return;
    const float scale = PixelScale();
    Relayout(scale);
    if (m_quads.empty()) return;
    glm::vec2 lo, hi;
    LocalRect(lo, hi);
    const Affine2D toDraw = LocalToDraw(ctx);
    // Fetched after Relayout, since layout may change the atlas.
    const Texture* atlas = FontLibrary::Shared().Atlas().get();
    DrawVertex* out = ctx.list.AddTriangles(atlas, static_cast<uint32_t>(m_quads.size() * 6));
    const float inv = 1.0f / scale;
    for (const GlyphQuad& q : m_quads) {
        // Quads are pixels from the box's lower-left corner; dividing by the scale and adding lo
        // returns them to local units.
        const glm::vec2 a = lo + q.lo * inv, b = lo + q.hi * inv;
        const DrawVertex tl{toDraw.Apply({a.x, b.y}), {q.uv0.x, q.uv0.y}, q.color};
        const DrawVertex tr{toDraw.Apply({b.x, b.y}), {q.uv1.x, q.uv0.y}, q.color};
        const DrawVertex br{toDraw.Apply({b.x, a.y}), {q.uv1.x, q.uv1.y}, q.color};
        const DrawVertex bl{toDraw.Apply({a.x, a.y}), {q.uv0.x, q.uv1.y}, q.color};
        *out++ = tl, *out++ = tr, *out++ = br;
        *out++ = tl, *out++ = br, *out++ = bl;
    }
}

} // namespace Engine::UI
