#pragma once
#include "Engine/Math/Color.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Render/Sprite.h"
#include "Engine/Render/SpriteDisplay.h"

#include <memory>
#include <vector>

namespace Engine {

/// A coloured triangle mesh in local units, optionally textured with a sprite (the stand-in for
/// skinned sprite meshes: game code tints it through `color`). Without vertices it draws the
/// sprite's rectangle. Triangles index the vertices; without them the vertices form a fan.
class MeshRenderer : public Renderer, public ISpriteDisplay {
public:
    std::shared_ptr<Sprite> sprite;
    Color color = Color::White();
    std::vector<glm::vec2> vertices;
    /// Texture coordinates per vertex in the sprite's rectangle (0..1, y up); missing ones follow
    /// the vertex's place in the mesh's bounds.
    std::vector<glm::vec2> uvs;
    /// Per-vertex colours, multiplied by `color`; missing ones are white.
    std::vector<Color> colors;
    std::vector<int> triangles;

    void SetDisplayedSprite(const std::shared_ptr<Sprite>& s) override { sprite = s; }

    void Draw(RenderContext& ctx, const Affine2D& localToWorld) override;
    bool WorldBounds(const Affine2D& localToWorld, glm::vec2& min, glm::vec2& max) const override;

    template <class V> void VisitFields(V& v) {
        Renderer::VisitFields(v);
        v("sprite", sprite);
        v("color", color);
        v("vertices", vertices);
        v("uvs", uvs);
        v("colors", colors);
        v("triangles", triangles);
    }

private:
    bool LocalBounds(glm::vec2& lo, glm::vec2& hi) const;
};

} // namespace Engine
