#pragma once
#include "Engine/Render/Sprite.h"
#include "Engine/Render/VectorShape.h"

#include <string>
#include <vector>

namespace Engine {

/// A sprite drawn from shapes, checked when loaded and rasterised when first drawn, onto a shared
/// atlas page (a headless run never paints):
///   {"type": "VectorSprite", "width": 64, "height": 64, "pixelsPerUnit": 64, "pivot": [0.5, 0.5],
///    "border": [0, 0, 0, 0], "shapes": [ …VectorShape… ]}
/// A broken drawing (unknown shape, too large) is logged with its path and drawn as the placeholder.
class VectorSprite : public Sprite {
public:
    VectorSprite() { m_built = false; }

    int width = 32;
    int height = 32;
    float pixelsPerUnit = 100.0f;
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec4 border{0.0f};
    std::vector<VectorShape> shapes;

    /// Checks the drawing and takes its size, pivot and border, painting nothing yet; false
    /// (logged, and the sprite becomes the placeholder) when the drawing is broken.
    bool Prepare();
    /// Paints the shapes now; false (logged) when the drawing is broken.
    bool Rasterize();

    template <class V> void VisitFields(V& v) {
        v("width", width);
        v("height", height);
        v("pixelsPerUnit", pixelsPerUnit);
        v("pivot", pivot);
        v("border", border);
        v("shapes", shapes);
    }

protected:
    void Build() override { Rasterize(); }

private:
    void BecomePlaceholder(const std::string& error);
};

} // namespace Engine
