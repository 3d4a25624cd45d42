/*
 * Registers canvases with the runtime's UISystem while they are enabled, and answers questions
 * about nesting by walking up the parents. Scale comes from the root, while sorting stops earlier
 * at a canvas that overrides it.
 */
#include "Engine/UI/Canvas.h"

#include "Engine/Core/SceneObject.h"
#include "Engine/UI/UISystem.h"

namespace Engine::UI {

bool Canvas::IsRootCanvas() const {
    SceneObject* parent = GetSceneObject()->Parent();
    return !parent || !parent->GetComponentInParent<Canvas>();
}

float Canvas::ScaleFactor() const {
    const Canvas* c = this;
    // A canvas that is not a root has a parent with a canvas at or above it, so neither step
    // yields null.
    while (!c->IsRootCanvas())
        c = c->GetSceneObject()->Parent()->GetComponentInParent<Canvas>();
    return c->m_scale;
}

const Canvas* Canvas::SortingCanvas() const {
    const Canvas* c = this;
    while (!c->IsRootCanvas() && !c->overrideSorting)
        c = c->GetSceneObject()->Parent()->GetComponentInParent<Canvas>();
    return c;
}

void Canvas::Awake() {
    if (!GetSceneObject()->GetRectTransform()) GetSceneObject()->UseRectTransform();
}

void Canvas::OnEnable() {
    if (auto* ui = UISystem::Of(GetSceneObject()->GetRuntime())) ui->Add(this);
}

void Canvas::OnDisable() {
    if (auto* ui = UISystem::Of(GetSceneObject()->GetRuntime())) ui->Remove(this);
}

} // namespace Engine::UI
