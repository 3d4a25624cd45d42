#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Object.h"
#include "Engine/Math/Color.h"
#include "Engine/UI/Graphic.h"
#include "Engine/UI/UIEvent.h"

namespace Engine::UI {

/// A clickable control: a press and release on it (without dragging away) calls `onClick`.
/// It tints its target graphic (by default the graphic on its own object) while pressed and
/// while not interactable, and takes the pointer events it handles so they go no further.
class Button : public Component {
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    UIEvent<> onClick;

    bool IsPressed() const { return m_pressed; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerClick(PointerEventData& e) override;

    template <class V> void VisitFields(V& v) {
        v("interactable", interactable);
        v("targetGraphic", targetGraphic);
        v("normalColor", normalColor);
        v("pressedColor", pressedColor);
        v("disabledColor", disabledColor);
    }

private:
    void ApplyTint();
    bool m_pressed = false;
};

} // namespace Engine::UI
