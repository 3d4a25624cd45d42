#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Math/Color.h"
#include "Engine/Render/Affine2D.h"
#include "Engine/Render/Material.h"

#include <memory>

namespace Engine {
class DrawList;
class RectTransform;
} // namespace Engine

namespace Engine::UI {

/// Where a graphic draws: the frame's list and the map from canvas world space (screen pixels,
/// origin bottom-left) to draw-list pixels. Transient: valid during the draw call only.
struct UIDrawContext {
    DrawList& list;
    Affine2D worldToDraw;
};

/// Base of every visible UI element: a colour, an optional material, and whether it takes
/// pointer hits. Its object gets a RectTransform when it has none.
class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;
    std::shared_ptr<Material> material;

    /// Colour multiplied in by controls (a pressed or disabled button), on top of `color`.
    void SetTint(const Color& tint) { m_tint = tint; }
    const Color& Tint() const { return m_tint; }
    Color DrawnColor() const { return color * m_tint; }

    RectTransform& Rect() const;
    virtual void Draw(UIDrawContext& ctx) = 0;
    /// Whether a screen point hits this graphic (its rectangle, by default).
    virtual bool HitTest(glm::vec2 screen) const;

    void Awake() override;

    template <class V> void VisitFields(V& v) {
        v("color", color);
        v("raycastTarget", raycastTarget);
        v("material", material);
    }

protected:
    /// Local rectangle of the RectTransform: lower-left and upper-right corners.
    void LocalRect(glm::vec2& lo, glm::vec2& hi) const;
    Affine2D LocalToDraw(const UIDrawContext& ctx) const;

private:
    Color m_tint = Color::White();
};

} // namespace Engine::UI
