#pragma once
#include "Engine/Render/Font.h"
#include "Engine/UI/Graphic.h"
#include "Engine/UI/TextLayout.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine::UI {

/// A text label in its rectangle: UTF-8 text (Chinese included) in a font at `fontSize` canvas
/// units, aligned in the box, wrapped at its width, with <color=…> tags when `richText` is on.
/// Laid out again only when something it depends on changes. Does not take pointer hits unless
/// `raycastTarget` is set.
class Text : public Graphic {
public:
    Text() { raycastTarget = false; }

    std::string text;
    std::shared_ptr<Font> font; ///< null: the default font
    int fontSize = 24;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;
    bool wrap = true;
    float lineSpacing = 1.0f;

    /// Width and height the text needs on one line per paragraph, canvas units.
    glm::vec2 PreferredSize();
    /// The glyphs of the last layout (pixels from the box's lower-left); for tests and tools.
    const std::vector<GlyphQuad>& Glyphs() const { return m_quads; }

    void Draw(UIDrawContext& ctx) override;

    template <class V> void VisitFields(V& v) {
        Graphic::VisitFields(v);
        v("text", text);
        v("font", font);
        v("fontSize", fontSize);
        v("alignment", alignment);
        v("richText", richText);
        v("wrap", wrap);
        v("lineSpacing", lineSpacing);
    }

private:
    float PixelScale() const;
    void Relayout(float scale);

    // What the last layout was made from.
    std::string m_laidText;
    Color m_laidColor;
    TextLayoutParams m_laidParams;
    bool m_laidRich = true;
    uint32_t m_laidGeneration = 0;
    bool m_laidOnce = false;
    float m_laidScale = 1.0f;
    std::vector<RichChar> m_chars;
    std::vector<GlyphQuad> m_quads;
    glm::vec2 m_extent{0.0f};
};

} // namespace Engine::UI
