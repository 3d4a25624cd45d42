#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Engine {

/// Vertical measures of a face at one pixel size, pixels.
struct FontMetrics {
    float ascent = 0;     ///< above the baseline
    float descent = 0;    ///< below the baseline, positive
    float lineHeight = 0; ///< baseline to baseline
};

/// One glyph as coverage: `width` × `height` alpha bytes, rows top first. The bitmap's top-left
/// sits at (pen x + offsetX, baseline - offsetY); `advance` moves the pen.
struct GlyphBitmap {
    int width = 0;
    int height = 0;
    int offsetX = 0;
    int offsetY = 0;
    float advance = 0;
    std::vector<uint8_t> alpha;
};

/// The font rasteriser below the engine (SDL2_ttf with fontconfig in the SDL backend).
/// Faces are small ids the backend hands out.
class FontBackend {
public:
    virtual ~FontBackend() = default;
    /// A face by family name, found through the system's font list; -1 when there is none.
    virtual int OpenFamily(const std::string& family) = 0;
    /// A face from a font file; -1 when it cannot be read.
    virtual int OpenFile(const std::filesystem::path& file) = 0;
    /// The face used when nothing else is asked for or found (covers Latin and Chinese).
    virtual int DefaultFace() = 0;
    virtual FontMetrics Metrics(int face, int pixelSize) = 0;
    virtual bool HasGlyph(int face, char32_t codepoint) = 0;
    /// Fills `out`; false when the face cannot draw the codepoint.
    virtual bool RenderGlyph(int face, int pixelSize, char32_t codepoint, GlyphBitmap& out) = 0;
};

} // namespace Engine
