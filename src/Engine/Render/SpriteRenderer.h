#pragma once
#include "Engine/Math/Color.h"
#include "Engine/Render/Material.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Render/Sprite.h"
#include "Engine/Render/SpriteDisplay.h"

#include <memory>

namespace Engine {

/// Numbers are fixed (authored data).
enum class SpriteDrawMode : int { Simple = 0, Sliced = 1 };

/// Draws a sprite at its object: simple (the sprite's own size) or sliced to `size`.
class SpriteRenderer : public Renderer, public ISpriteDisplay {
public:
    std::shared_ptr<Sprite> sprite;
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;
    SpriteDrawMode drawMode = SpriteDrawMode::Simple;
    /// Drawn size in local units when sliced.
    glm::vec2 size{1.0f, 1.0f};
    std::shared_ptr<Material> material;

    void SetDisplayedSprite(const std::shared_ptr<Sprite>& s) override { sprite = s; }
    /// World-space box of what is drawn (the "drawn bounds"); zero size at the object without a sprite.
    void GetBounds(glm::vec2& min, glm::vec2& max) const;

    void Draw(RenderContext& ctx, const Affine2D& localToWorld) override;
    bool WorldBounds(const Affine2D& localToWorld, glm::vec2& min, glm::vec2& max) const override;
    uint64_t DrawKey() const override;

    template <class V> void VisitFields(V& v) {
        Renderer::VisitFields(v);
        v("sprite", sprite);
        v("color", color);
        v("flipX", flipX);
        v("flipY", flipY);
        v("drawMode", drawMode);
        v("size", size);
        v("material", material);
    }

private:
    /// The local rectangle drawn, pivot at the origin.
    bool LocalRect(glm::vec2& lo, glm::vec2& hi) const;
};

} // namespace Engine
