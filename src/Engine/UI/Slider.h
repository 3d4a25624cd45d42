#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Object.h"
#include "Engine/UI/UIEvent.h"

#include <glm/glm.hpp>

namespace Engine::UI {

/// Numbers are fixed (authored data).
enum class SliderDirection : int { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

/// A value between minValue and maxValue shown by a fill rectangle (stretched from the start to
/// the value) and a handle (placed at the value). Pressing or dragging on it sets the value from
/// the pointer along the handle's parent rectangle (else the fill's, else its own).
class Slider : public Component {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    bool interactable = true;
    SliderDirection direction = SliderDirection::LeftToRight;
    Ref<SceneObject> fillRect;
    Ref<SceneObject> handleRect;
    UIEvent<float> onValueChanged;

    float Value() const { return m_value; }
    /// Clamps (and rounds for whole numbers); calls onValueChanged when the value changes.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    float NormalizedValue() const;
    void SetNormalizedValue(float t);

    void Awake() override;
    void LateUpdate() override;
    void OnPointerDown(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;

    template <class V> void VisitFields(V& v) {
        v("minValue", minValue);
        v("maxValue", maxValue);
        v("wholeNumbers", wholeNumbers);
        v("interactable", interactable);
        v("direction", direction);
        v("fillRect", fillRect);
        v("handleRect", handleRect);
        v("value", m_value);
    }

private:
    float Clamp(float v) const;
    void SetFromPointer(glm::vec2 screen);
    void UpdateVisuals();
    float m_value = 0.0f;
};

} // namespace Engine::UI
