/*
 * Draws a sprite component through SpriteGeometry and reports its bounds and a key for its look.
 * Drawing and bounds both start from LocalRect, so they agree on the area covered. Draw then
 * combines the object's transform with the context's and takes the simple or the sliced path.
 */
#include "Engine/Render/SpriteRenderer.h"

#include "Engine/Core/SceneObject.h"
#include "Engine/Render/SpriteGeometry.h"

namespace Engine {

bool SpriteRenderer::LocalRect(glm::vec2& lo, glm::vec2& hi) const {
    if (!sprite) return false;
    const glm::vec2 s = drawMode == SpriteDrawMode::Sliced ? size : sprite->Size();
    // The pivot lands on the local origin: a size of 2 by 2 with pivot (0.5, 0) spans (-1, 0) to
    // (1, 2).
    lo = -sprite->Pivot() * s;
    hi = lo + s;
    return true;
}

void SpriteRenderer::Draw(RenderContext& ctx, const Affine2D& localToWorld) {
    glm::vec2 lo, hi;
    if (!LocalRect(lo, hi) || color.a <= 0.0f) return;
    const Affine2D toScreen = ctx.worldToScreen * localToWorld;
    const Texture* tex = SpriteGeometry::TextureFor(sprite.get(), material.get());
    const Rgba8 c = SpriteGeometry::ColorFor(color, material.get());
    if (drawMode == SpriteDrawMode::Sliced) {
        // Mirror the map, not the rectangle, so the nine patches stay in order.
        Affine2D m = toScreen;
        // The rectangle is negated along with the map so that the sprite stays in place. For x
        // from -2 to 6 it becomes -6 to 2, which the mirrored map sends back to 6 and -2.
        glm::vec2 a = lo, b = hi;
        if (flipX) {
            m = m * Affine2D{glm::mat2(-1, 0, 0, 1), glm::vec2(0.0f)};
            a.x = -hi.x, b.x = -lo.x;
        }
        if (flipY) {
            m = m * Affine2D{glm::mat2(1, 0, 0, -1), glm::vec2(0.0f)};
            a.y = -hi.y, b.y = -lo.y;
        }
        SpriteGeometry::Sliced(ctx.list, *sprite, tex, m, a, b, 1.0f / sprite->PixelsPerUnit(), c);
    } else {
        SpriteGeometry::Simple(ctx.list, sprite.get(), tex, toScreen, lo, hi, c, flipX, flipY);
    }
}

// The material goes in by its tint and grey values, so editing a shared material changes the key.
// The sprite goes in by address, so keys mean nothing outside this run. The transform is not part
// of it. A new field that affects the picture has to be mixed in here too.
uint64_t SpriteRenderer::DrawKey() const {
    // FNV-1a over every field that changes the picture.
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* data, size_t n) {
        const auto* b = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i)
            h = (h ^ b[i]) * 1099511628211ull;
    };
    const Sprite* s = sprite.get();
    const Material* m = material.get();
    const Color tint = m ? m->tint : Color::White();
    const bool grey = m && m->grey;
    const int mode = static_cast<int>(drawMode);
    mix(&s, sizeof s);
    mix(&color, sizeof color);
    mix(&tint, sizeof tint);
    mix(&grey, sizeof grey);
    mix(&flipX, sizeof flipX);
    mix(&flipY, sizeof flipY);
    mix(&mode, sizeof mode);
    mix(&size, sizeof size);
    mix(&sortingOrder, sizeof sortingOrder);
    // Zero is never returned as a key; a hash of 0 becomes 1.
    return h ? h : 1;
}

bool SpriteRenderer::WorldBounds(const Affine2D& localToWorld, glm::vec2& min, glm::vec2& max) const {
    glm::vec2 lo, hi;
    if (!LocalRect(lo, hi)) {
        min = max = localToWorld.t;
        return true;
    }
    RectBounds(localToWorld, lo, hi, min, max);
    return true;
}

void SpriteRenderer::GetBounds(glm::vec2& min, glm::vec2& max) const {
    WorldBounds(Affine2D::FromMat4(GetTransform().LocalToWorld()), min, max);
}

} // namespace Engine
