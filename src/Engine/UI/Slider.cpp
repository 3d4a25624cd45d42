/*
 * Keeps a number inside its limits and shows it by moving the anchors of the fill and handle
 * rectangles. Pointer input travels the other way: screen point, position in the track, 0..1
 * fraction, then SetNormalizedValue and SetValue, which stores, redraws and notifies in that
 * order. A reversed direction is mirrored both when drawing and when reading the pointer, and the
 * two must stay in step or the handle leaves the pointer.
 */
#include "Engine/UI/Slider.h"

#include "Engine/Core/PointerEventData.h"
#include "Engine/Core/RectTransform.h"
#include "Engine/Core/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace Engine::UI {

float Slider::Clamp(float v) const {
    // The limits are sorted because std::clamp needs lo <= hi, and minValue may be the larger one.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float value) {
    const float v = Clamp(value);
    // A drag that stays on the same whole number stops here, so listeners are not called again.
    if (v == m_value) return;
    m_value = v;
    UpdateVisuals();
    onValueChanged.Invoke(v);
}

void Slider::SetValueWithoutNotify(float value) {
    m_value = Clamp(value);
    UpdateVisuals();
}

float Slider::NormalizedValue() const {
    // Equal limits would divide by zero below. Swapped limits work: from 10 to 0, a value of 2
    // gives -8 / -10 = 0.8.
    if (maxValue == minValue) return 0.0f;
    return std::clamp((m_value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) {
    SetValue(minValue + (maxValue - minValue) * std::clamp(t, 0.0f, 1.0f));
}

void Slider::Awake() {
    m_value = Clamp(m_value);
    UpdateVisuals();
}

void Slider::LateUpdate() {
    // Limits, direction and rectangles are public fields that can change without a setter, so the
    // anchors are refreshed here too.
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const float t = NormalizedValue();
    const bool horizontal =
        direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    const bool reversed =
        direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    const int axis = horizontal ? 0 : 1;
    if (SceneObject* fill = fillRect.Get())
        if (RectTransform* r = fill->GetRectTransform()) {
            r->anchorMin = {0, 0};
            r->anchorMax = {1, 1};
            // At t = 0.25 a reversed fill spans 0.75..1 of its parent, a normal one 0..0.25.
            if (reversed)
                r->anchorMin[axis] = 1.0f - t;
            else
                r->anchorMax[axis] = t;
        }
    if (SceneObject* handle = handleRect.Get())
        if (RectTransform* r = handle->GetRectTransform()) {
            r->anchorMin = {0, 0};
            r->anchorMax = {1, 1};
            r->anchorMin[axis] = r->anchorMax[axis] = reversed ? 1.0f - t : t;
        }
}

void Slider::SetFromPointer(glm::vec2 screen) {
    SceneObject* track = nullptr;
    if (SceneObject* h = handleRect.Get()) track = h->Parent();
    if (!track)
        if (SceneObject* f = fillRect.Get()) track = f->Parent();
    if (!track) track = GetSceneObject();
    RectTransform* r = track->GetRectTransform();
    if (!r) return;
    const glm::vec3 local = r->InverseTransformPoint({screen.x, screen.y, 0});
    const glm::vec2 lo = r->LocalMin(), size = r->Size();
    const bool horizontal =
        direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    const bool reversed =
        direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    const int axis = horizontal ? 0 : 1;
    if (size[axis] <= 0.0f) return;
    // With lo = -100 and size = 200, a local 50 gives 0.75, or 0.25 when reversed.
    float t = (local[axis] - lo[axis]) / size[axis];
    if (reversed) t = 1.0f - t;
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(PointerEventData& e) {
    e.used = true;
    if (interactable) SetFromPointer(e.position);
}

void Slider::OnBeginDrag(PointerEventData& e) {
    e.used = true;
}

void Slider::OnDrag(PointerEventData& e) {
    e.used = true;
    if (interactable) SetFromPointer(e.position);
}

void Slider::OnEndDrag(PointerEventData& e) {
    e.used = true;
}
void Slider::OnPointerUp(PointerEventData& e) {
    e.used = true;
}

} // namespace Engine::UI
