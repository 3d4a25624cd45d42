#pragma once
#include "Engine/Render/RectTypes.h"
#include "Engine/Render/Texture.h"
#include "Engine/Resources/Asset.h"
#include "Engine/Resources/JsonFields.h"

#include <glm/glm.hpp>
#include <memory>
#include <string>

namespace Engine {

/// A picture to draw: a rectangle of a texture, its pivot, its size in world units (pixels per
/// unit) and, for sliced drawing, its border. Loaded from a PNG file (with an optional
/// "<name>.sprite.json" beside it: {"pixelsPerUnit": 100, "pivot": [0.5, 0.5], "border": [l, b, r, t]})
/// or from a vector drawing in JSON (see VectorSprite). Read-only once loaded; shared.
class Sprite : public Asset {
public:
    Sprite() = default;
    /// A sprite over `rect` of `texture` (y counted from the top row).
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, RectI rect,
                                          glm::vec2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.0f,
                                          glm::vec4 border = glm::vec4(0.0f));
    /// The whole texture as one sprite.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, float pixelsPerUnit = 100.0f);
    /// Cell `index` (row by row from the top left) of a sheet cut into columns × rows; null when out of
    /// range.
    static std::shared_ptr<Sprite> Cell(const Sprite& sheet, int columns, int rows, int index);
    /// The visible stand-in for a missing image: a magenta square, 32 pixels, one world unit.
    static const std::shared_ptr<Sprite>& Placeholder();
    /// By resource path, loaded once and then shared (template instances show the same sprite).
    /// A missing or broken image is logged with its path and gives the placeholder.
    static std::shared_ptr<Sprite> Load(const std::string& path);

    const std::shared_ptr<Texture>& GetTexture() const;
    /// The sprite's rectangle in the texture, pixels, y from the top row.
    RectI Rect() const;
    /// Normalised pivot, from the lower-left corner.
    glm::vec2 Pivot() const;
    float PixelsPerUnit() const;
    /// Slicing border in pixels: left, bottom, right, top.
    glm::vec4 Border() const;
    /// Size in world units (pixels / pixels per unit).
    glm::vec2 Size() const;
    bool IsPlaceholder() const { return m_placeholder; }

protected:
    /// Vector sprites rasterise here, when their texture or rectangle is first asked for (their
    /// size, pivot and border are known from loading).
    virtual void Build() {}
    void EnsureBuilt() const;

    std::shared_ptr<Texture> m_texture;
    RectI m_rect;
    glm::vec2 m_pivot{0.5f, 0.5f};
    float m_pixelsPerUnit = 100.0f;
    glm::vec4 m_border{0.0f};
    bool m_placeholder = false;
    mutable bool m_built = true;
};

/// Reads a sprite file (PNG or vector JSON); `resPath` names it in messages. Null when broken.
std::shared_ptr<Sprite> LoadSpriteFile(const std::filesystem::path& file, const std::string& resPath);

/// Sprite fields in templates and settings: a missing sprite is logged and drawn as the placeholder.
template <> std::shared_ptr<Sprite> LoadAssetForField<Sprite>(const std::string& path);

} // namespace Engine
