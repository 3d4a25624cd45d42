#pragma once
#include "Engine/Core/Component.h"
#include "GameBase/Delegate.h"
#include "GameBase/UI/GestureEvent.h"
#include "GameBase/UI/TouchStatus.h"

#include <glm/glm.hpp>

namespace Engine {
struct PointerEventData;
}

namespace GameBase::UI {

/// Turns the pointer events the engine delivers to one UI object (down, drag, up) into five
/// gestures: click, begin drag, drag, end drag and long press. The one touch source of the game:
/// the battle's drag surface, window masks, the garage's drag-and-drop items, and the tutorial,
/// which raises gestures on it with the Do… forms. Needs a graphic that takes hits on its object
/// (or a child). Takes the pointer events it receives, so they go no further up.
///
/// One gesture at a time: while a finger holds the object, other fingers are ignored. The engine
/// starts drag events once a finger is its own drag threshold (10 px) from where it went down;
/// DragThreshold applies on top of that.
class TouchEventHelper : public Engine::Component {
public:
    using PointerHandler = Delegate<Engine::PointerEventData&>;
    using PositionHandler = Delegate<glm::vec2>;

    /// Whether long presses are detected.
    bool CheckLongPress = false;
    /// Seconds of holding before a long press fires.
    float LongPressTime = 1.0f;
    /// Screen pixels from the press point beyond which a drag begins.
    float DragThreshold = 0.2f;
    /// Screen position (pixels, origin bottom-left) of the last pointer down.
    glm::vec2 PressedPos{0.0f};

    /// Listeners get the engine's event: transient, do not store it.
    GestureEvent<Engine::PointerEventData&> ClickEvent;
    GestureEvent<Engine::PointerEventData&> BeginDragEvent;
    GestureEvent<Engine::PointerEventData&> DragEvent;
    GestureEvent<Engine::PointerEventData&> EndDragEvent;
    /// Listeners get PressedPos.
    GestureEvent<glm::vec2> LongPressEvent;

    TouchStatus Status() const { return m_status; }
    /// Whether a long press fired during the current press.
    bool IsPressed() const { return m_isPressed; }
    /// Seconds held in the current press (counted only with CheckLongPress).
    float PressTimer() const { return m_pressTimer; }

    // Gestures raised as if they had happened (the tutorial forwards them).
    void DoClick(Engine::PointerEventData& e) { ClickEvent.Invoke(e); }
    /// Also puts the helper in the Dragging state.
    void DoBeginDrag(Engine::PointerEventData& e);
    void DoDrag(Engine::PointerEventData& e) { DragEvent.Invoke(e); }
    void DoEndDrag(Engine::PointerEventData& e) { EndDragEvent.Invoke(e); }
    /// Also sets the pressed flag, so the current press no longer clicks.
    void DoLongPress();

    void Update() override;
    void OnDisable() override;
    void OnPointerDown(Engine::PointerEventData& e) override;
    void OnPointerUp(Engine::PointerEventData& e) override;
    void OnDrag(Engine::PointerEventData& e) override;
    // The gestures come from down, drag and up; these are only taken so they go no further.
    void OnPointerClick(Engine::PointerEventData& e) override;
    void OnBeginDrag(Engine::PointerEventData& e) override;
    void OnEndDrag(Engine::PointerEventData& e) override;

    template <class V> void VisitFields(V& v) {
        v("CheckLongPress", CheckLongPress);
        v("LongPressTime", LongPressTime);
        v("DragThreshold", DragThreshold);
    }

private:
    /// Whether the event comes from the finger holding the object (any finger when none does).
    bool FromHoldingFinger(const Engine::PointerEventData& e) const;
    void EndTouch();

    TouchStatus m_status = TouchStatus::NoTouch;
    float m_pressTimer = 0.0f;
    bool m_isPressed = false;
    int m_pointerId = -1; ///< the finger holding the object, -1 when none
};

} // namespace GameBase::UI
