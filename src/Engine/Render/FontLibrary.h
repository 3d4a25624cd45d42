#pragma once
#include "Engine/Render/FontBackend.h"
#include "Engine/Render/RectTypes.h"
#include "Engine/Render/Texture.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <unordered_map>

namespace Engine {

/// Glyphs of every face and size, packed on demand into one shared atlas texture (white with
/// coverage in alpha, so text takes its colour from the vertices). When the atlas is full it is
/// cleared and Generation() changes: laid-out text must then be laid out again.
/// Without a backend the library still measures text (fixed advances) but draws nothing.
class FontLibrary {
public:
    static FontLibrary& Shared();

    struct Glyph {
        RectI atlasRect;  ///< pixels in the atlas; empty for blanks
        glm::vec2 offset; ///< bitmap top-left from the pen on the baseline, x right, y up
        float advance = 0;
        bool drawable = false;
    };

    void SetBackend(std::unique_ptr<FontBackend> backend);
    FontBackend* Backend() const { return m_backend.get(); }
    /// Changes whenever the backend does: face ids from before are stale.
    uint32_t BackendGeneration() const { return m_backendGeneration; }

    /// The glyph of `codepoint` at `pixelSize` in `face`, else in the default face, else a box.
    const Glyph& GetGlyph(int face, int pixelSize, char32_t codepoint);
    FontMetrics Metrics(int face, int pixelSize);
    int DefaultFace();

    const std::shared_ptr<Texture>& Atlas() const { return m_atlas; }
    uint32_t Generation() const { return m_generation; }

private:
    FontLibrary();
    void ResetAtlas();
    bool Pack(int w, int h, RectI& out);
    Glyph Rasterize(int face, int pixelSize, char32_t codepoint);

    static constexpr int kAtlasSize = 1024;
    std::unique_ptr<FontBackend> m_backend;
    uint32_t m_backendGeneration = 0;
    std::shared_ptr<Texture> m_atlas;
    uint32_t m_generation = 1;
    std::unordered_map<uint64_t, Glyph> m_glyphs;
    int m_shelfX = 0, m_shelfY = 0, m_shelfH = 0;
    GlyphBitmap m_scratch;
};

} // namespace Engine
