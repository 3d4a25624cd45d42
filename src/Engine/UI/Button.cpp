/*
 * Keeps a pressed flag from pointer events, invokes the click callback, and writes the tint to the
 * target graphic. Disabling also drops the press, and the tint is reapplied every LateUpdate
 * because the public fields can change without any event.
 */
#include "Engine/UI/Button.h"

#include "Engine/Core/PointerEventData.h"
#include "Engine/Core/SceneObject.h"

namespace Engine::UI {

void Button::Awake() {
    if (!targetGraphic) targetGraphic = GetSceneObject()->GetComponent<Graphic>();
}

void Button::OnEnable() {
    ApplyTint();
}

void Button::OnDisable() {
    m_pressed = false;
    ApplyTint();
}

void Button::LateUpdate() {
    ApplyTint();
}

void Button::ApplyTint() {
    if (Graphic* g = targetGraphic.Get())
        g->SetTint(!interactable ? disabledColor : m_pressed ? pressedColor : normalColor);
}

void Button::OnPointerDown(PointerEventData& e) {
    if (interactable) m_pressed = true;
    ApplyTint();
    e.used = true;
}

void Button::OnPointerUp(PointerEventData& e) {
    m_pressed = false;
    ApplyTint();
    e.used = true;
}

void Button::OnPointerClick(PointerEventData& e) {
    // Taken even when not interactable, so a disabled button still stops the click.
    e.used = true;
    if (interactable && IsActiveAndEnabled()) onClick.Invoke();
}

} // namespace Engine::UI
