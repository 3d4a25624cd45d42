/*
 * Shared geometry for UI elements, all of it resting on the RectTransform that Awake ensures; Rect
 * dereferences it unchecked.
 */
#include "Engine/UI/Graphic.h"

#include "Engine/Core/RectTransform.h"
#include "Engine/Core/SceneObject.h"

namespace Engine::UI {

void Graphic::Awake() {
    if (!GetSceneObject()->GetRectTransform()) GetSceneObject()->UseRectTransform();
}

RectTransform& Graphic::Rect() const {
    return *GetSceneObject()->GetRectTransform();
}

void Graphic::LocalRect(glm::vec2& lo, glm::vec2& hi) const {
    const RectTransform& r = Rect();
    lo = r.LocalMin();
    hi = lo + r.Size();
}

Affine2D Graphic::LocalToDraw(const UIDrawContext& ctx) const {
    // The local transform applies first, then the map from canvas world to draw-list pixels.
    return ctx.worldToDraw * Affine2D::FromMat4(GetTransform().LocalToWorld());
}

bool Graphic::HitTest(glm::vec2 screen) const {
    return Rect().ContainsWorldPoint(screen);
}

} // namespace Engine::UI
