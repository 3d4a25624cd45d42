#pragma once
#include "Engine/Render/DrawList.h"
#include "Engine/UI/RichText.h"

#include <glm/glm.hpp>
#include <vector>

namespace Engine::UI {

/// Numbers are fixed (authored data).
enum class TextAnchor : int {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8
};

/// A glyph placed in a label's box: pixels from the box's lower-left corner (y up), and its
/// atlas coordinates (uv0 top-left, uv1 bottom-right).
struct GlyphQuad {
    glm::vec2 lo, hi;
    glm::vec2 uv0, uv1;
    Rgba8 color;
};

struct TextLayoutParams {
    int face = -1; ///< -1: the default face
    int pixelSize = 14;
    glm::vec2 box{0.0f}; ///< pixels
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true; ///< break lines at the box's width (words; Chinese between characters)
    float lineSpacing = 1.0f;
};

/// Lines up characters in a box with the shared font library's glyphs.
class TextLayout {
public:
    /// Fills `out`; `extent` gets the laid-out text's width and height in pixels.
    static void Build(const std::vector<RichChar>& chars, const TextLayoutParams& params,
                      std::vector<GlyphQuad>& out, glm::vec2& extent);
};

} // namespace Engine::UI
