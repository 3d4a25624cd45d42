/*
 * Checks a vector drawing, paints it into a texture and sets the sprite's rectangle, pivot, scale
 * and border. Prepare tests the size and the shapes and leaves painting for later; Rasterize,
 * which Build also runs, does the full painting and tries a shared atlas page first. A failure in
 * either one ends in BecomePlaceholder, which borrows another sprite's picture.
 */
#include "Engine/Render/VectorSprite.h"

#include "Engine/Core/Log.h"
#include "Engine/Render/SpriteAtlas.h"
#include "Engine/Render/VectorRasterizer.h"

#include <algorithm>

namespace Engine {

namespace {
bool CheckSize(int width, int height, std::string& error) {
    if (width <= 0 || height <= 0) {
        error = "width and height must be positive";
        return false;
    }
    if (width > VectorRasterizer::kMaxSide || height > VectorRasterizer::kMaxSide) {
        error = "drawing larger than " + std::to_string(VectorRasterizer::kMaxSide) + " pixels";
        return false;
    }
    return true;
}
} // namespace

void VectorSprite::BecomePlaceholder(const std::string& error) {
    Log::Error("broken vector sprite " + ResourcePath() + ": " + error);
    const auto& ph = Placeholder();
    m_texture = ph->GetTexture();
    m_rect = ph->Rect();
    m_pivot = ph->Pivot();
    m_pixelsPerUnit = ph->PixelsPerUnit();
    // A border from the broken drawing would not fit the placeholder's picture, so it is zeroed.
    m_border = glm::vec4(0.0f);
    m_placeholder = true;
    m_built = true;
}

bool VectorSprite::Prepare() {
    std::string error;
    // The shapes are checked by painting them onto one pixel: cheap, and the same rules.
    Texture probe(1, 1);
    if (!CheckSize(width, height, error) || !VectorRasterizer::Paint(shapes, probe, error)) {
        BecomePlaceholder(error);
        return false;
    }
    m_rect = RectI{0, 0, width, height};
    m_pivot = pivot;
    m_pixelsPerUnit = pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f;
    m_border = border;
    // Leaves the painting to Rasterize, which sets this flag back to true.
    m_built = false;
    return true;
}

bool VectorSprite::Rasterize() {
    m_built = true;
    std::string error;
    // The texture is made before CheckSize runs, so a side of 0 or less is raised to 1 here.
    auto tex = std::make_shared<Texture>(std::max(width, 1), std::max(height, 1));
    if (!CheckSize(width, height, error) || !VectorRasterizer::Paint(shapes, *tex, error)) {
        BecomePlaceholder(error);
        return false;
    }
    // On a shared page, so pictures of many kinds draw from one texture.
    RectI placed;
    if (auto page = SpriteAtlas::Place(*tex, placed)) {
        m_texture = std::move(page);
        // On a page the sprite covers only its own part, so the rectangle from Prepare is
        // replaced.
        m_rect = placed;
    } else {
        m_texture = std::move(tex);
        m_rect = RectI{0, 0, width, height};
    }
    m_pivot = pivot;
    m_pixelsPerUnit = pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f;
    m_border = border;
    return true;
}

} // namespace Engine
