/*
 * Serves glyphs from a cache keyed by face, size and codepoint; a miss is rasterised by the
 * backend into a scratch bitmap, packed on a shelf of the atlas and copied into its alpha channel.
 * Glyph cache, shelf position and atlas pixels describe the same state, so they are reset
 * together, both when the atlas fills up and when the backend changes. Without a backend, glyphs
 * carry only an estimated advance.
 */
#include "Engine/Render/FontLibrary.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {
constexpr int kPad = 1;
bool IsWide(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFF60) || (c >= 0x20000 && c <= 0x2FFFF);
}
} // namespace

FontLibrary& FontLibrary::Shared() {
    static FontLibrary library;
    return library;
}

FontLibrary::FontLibrary() {
    ResetAtlas();
}

void FontLibrary::SetBackend(std::unique_ptr<FontBackend> backend) {
    m_backend = std::move(backend);
    ++m_backendGeneration;
    ResetAtlas();
}

void FontLibrary::ResetAtlas() {
    // The texture object is created once and later wiped in place, so holders of the shared
    // pointer keep a valid atlas. Wiping alpha is enough, as the colour bytes stay white.
    if (!m_atlas)
        m_atlas = std::make_shared<Texture>(kAtlasSize, kAtlasSize, Rgba8{255, 255, 255, 0});
    else {
        uint8_t* d = m_atlas->Data();
        for (size_t i = 0; i < static_cast<size_t>(kAtlasSize) * kAtlasSize; ++i)
            d[i * 4 + 3] = 0;
        m_atlas->MarkChanged();
    }
    // Keep one opaque white pixel at the origin for untextured shapes drawn with the atlas.
    m_atlas->Set(0, 0, {255, 255, 255, 255});
    m_glyphs.clear();
    // The first shelf starts at x 2 and is at least 2 high, which keeps glyphs off the white pixel
    // at the origin.
    m_shelfX = 2, m_shelfY = 0, m_shelfH = 2;
    ++m_generation;
}

// Fills shelves left to right and opens the next one below the tallest glyph so far. A first glyph
// of 10 by 12 lands at (2, 0), moves the pen to x 13 and makes the shelf 13 high, padding
// included.
bool FontLibrary::Pack(int w, int h, RectI& out) {
    if (w + kPad > kAtlasSize || h + kPad > kAtlasSize) return false;
    if (m_shelfX + w + kPad > kAtlasSize) {
        m_shelfY += m_shelfH;
        m_shelfX = 0;
        m_shelfH = 0;
    }
    if (m_shelfY + h + kPad > kAtlasSize) return false;
    out = {m_shelfX, m_shelfY, w, h};
    m_shelfX += w + kPad;
    m_shelfH = std::max(m_shelfH, h + kPad);
    return true;
}

int FontLibrary::DefaultFace() {
    return m_backend ? m_backend->DefaultFace() : -1;
}

FontMetrics FontLibrary::Metrics(int face, int pixelSize) {
    if (m_backend) {
        if (face < 0) face = m_backend->DefaultFace();
        if (face >= 0) return m_backend->Metrics(face, pixelSize);
    }
    return {pixelSize * 0.8f, pixelSize * 0.2f, pixelSize * 1.2f};
}

FontLibrary::Glyph FontLibrary::Rasterize(int face, int pixelSize, char32_t cp) {
    Glyph g;
    const float fallbackAdvance = pixelSize * (IsWide(cp) ? 1.0f : 0.5f);
    g.advance = fallbackAdvance;
    if (!m_backend) return g;
    // A negative face, or one lacking the codepoint, goes to the default face.
    int useFace = face >= 0 && m_backend->HasGlyph(face, cp) ? face : m_backend->DefaultFace();
    if (useFace < 0 || !m_backend->RenderGlyph(useFace, pixelSize, cp, m_scratch)) return g;
    g.advance = m_scratch.advance;
    g.offset = {static_cast<float>(m_scratch.offsetX), static_cast<float>(m_scratch.offsetY)};
    if (m_scratch.width <= 0 || m_scratch.height <= 0) return g;
    RectI at;
    if (!Pack(m_scratch.width, m_scratch.height, at)) return g; // caller resets and retries
    uint8_t* d = m_atlas->Data();
    for (int y = 0; y < at.h; ++y)
        for (int x = 0; x < at.w; ++x)
            d[((static_cast<size_t>(at.y) + y) * kAtlasSize + at.x + x) * 4 + 3] =
                m_scratch.alpha[static_cast<size_t>(y) * m_scratch.width + x];
    m_atlas->MarkChanged();
    g.atlasRect = at;
    g.drawable = true;
    return g;
}

const FontLibrary::Glyph& FontLibrary::GetGlyph(int face, int pixelSize, char32_t cp) {
    pixelSize = std::clamp(pixelSize, 1, 512);
    // Face + 1 maps the "no face" id -1 to 0. The size, at most 512 after the clamp, fits the 16
    // bits between the codepoint and the face, so the parts cannot overlap.
    const uint64_t key = (static_cast<uint64_t>(static_cast<uint16_t>(face + 1)) << 40) |
                         (static_cast<uint64_t>(pixelSize) << 24) | (static_cast<uint64_t>(cp) & 0xFFFFFF);
    if (auto it = m_glyphs.find(key); it != m_glyphs.end()) return it->second;
    Glyph g = Rasterize(face, pixelSize, cp);
    // The size tests keep a bitmap larger than the atlas from wiping it, since a retry could not
    // fit either.
    if (m_backend && !g.drawable && m_scratch.width > 0 && m_scratch.height > 0 &&
        m_scratch.width + kPad <= kAtlasSize && m_scratch.height + kPad <= kAtlasSize) {
        // The atlas is full: start over (laid-out text notices the new generation).
        ResetAtlas();
        g = Rasterize(face, pixelSize, cp);
    }
    // The reference survives later insertions into the map but not a reset, which clears it.
    return m_glyphs.emplace(key, g).first->second;
}

} // namespace Engine
