#include "Engine/Render/VectorSprite.h"

#include "Engine/Core/Log.h"
#include "Engine/Render/SpriteAtlas.h"
#include "Engine/Render/VectorRasterizer.h"

namespace Engine {

bool VectorSprite::Rasterize() {
    m_built = true;
    std::string error;
    bool ok = width > 0 && height > 0;
    if (!ok) error = "width and height must be positive";
    std::shared_ptr<Texture> tex;
    if (ok && (width > VectorRasterizer::kMaxSide || height > VectorRasterizer::kMaxSide)) {
        ok = false;
        error = "drawing larger than " + std::to_string(VectorRasterizer::kMaxSide) + " pixels";
    }
    if (ok) {
        tex = std::make_shared<Texture>(width, height);
        ok = VectorRasterizer::Paint(shapes, *tex, error);
    }
    if (!ok) {
        Log::Error("broken vector sprite " + ResourcePath() + ": " + error);
        const auto& ph = Placeholder();
        m_texture = ph->GetTexture();
        m_rect = ph->Rect();
        m_pivot = ph->Pivot();
        m_pixelsPerUnit = ph->PixelsPerUnit();
        m_border = glm::vec4(0.0f);
        m_placeholder = true;
        return false;
    }
    // On a shared page, so pictures of many kinds draw from one texture.
    RectI placed;
    if (auto page = SpriteAtlas::Place(*tex, placed)) {
        m_texture = std::move(page);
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
