#pragma once
#include "Engine/Math/Color.h"
#include "Engine/UI/Graphic.h"
#include "Engine/UI/UIEvent.h"

namespace Engine::UI {

/// An on/off switch with its own art: a rounded track, green when on and grey when off, with a
/// round knob that slides to the right (on) or the left (off). A tap flips it and calls
/// `onValueChanged` with the new state; setting the same state again calls nothing.
class Toggle : public Graphic {
public:
    static constexpr float KNOB_SLIDE_SECONDS = 0.12f;

    bool interactable = true;
    Color onColor{0.30f, 0.74f, 0.40f, 1.0f};
    Color offColor{0.36f, 0.39f, 0.46f, 1.0f};
    Color knobColor{0.97f, 0.97f, 0.95f, 1.0f};
    UIEvent<bool> onValueChanged;

    bool IsOn() const { return m_isOn; }
    /// Calls onValueChanged when the state changes.
    void SetIsOn(bool on);
    /// Sets the state (the knob jumps there) without calling anyone: for showing saved settings.
    void SetIsOnWithoutNotify(bool on);
    /// Where the knob is drawn, 0 (off) to 1 (on).
    float KnobPosition() const { return m_knob; }

    void Awake() override;
    void LateUpdate() override;
    void Draw(UIDrawContext& ctx) override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerClick(PointerEventData& e) override;

    template <class V> void VisitFields(V& v) {
        Graphic::VisitFields(v);
        v("isOn", m_isOn);
        v("interactable", interactable);
        v("onColor", onColor);
        v("offColor", offColor);
        v("knobColor", knobColor);
    }

private:
    bool m_isOn = false;
    float m_knob = 0.0f;
};

} // namespace Engine::UI
