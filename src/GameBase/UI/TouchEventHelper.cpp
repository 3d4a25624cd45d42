/*
 * Runs a small state machine over the pointer events. Down enters Press, a move beyond
 * DragThreshold enters Dragging, and up fires the click or the end of the drag and returns to
 * NoTouch. Meanwhile Update times the hold in Press and raises the long press. Events of other
 * fingers are marked used as well, though they change nothing.
 */
#include "GameBase/UI/TouchEventHelper.h"

#include "Engine/Core/PointerEventData.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/SceneObject.h"

namespace GameBase::UI {

bool TouchEventHelper::FromHoldingFinger(const Engine::PointerEventData& e) const {
    return m_pointerId < 0 || e.pointerId == m_pointerId;
}

// Raises no event, so a drag cut short by OnDisable gets no EndDragEvent.
void TouchEventHelper::EndTouch() {
    m_status = TouchStatus::NoTouch;
    m_isPressed = false;
    m_pressTimer = 0.0f;
    m_pointerId = -1;
}

void TouchEventHelper::DoBeginDrag(Engine::PointerEventData& e) {
    m_status = TouchStatus::Dragging;
    BeginDragEvent.Invoke(e);
}

void TouchEventHelper::DoLongPress() {
    m_isPressed = true;
    LongPressEvent.Invoke(PressedPos);
}

void TouchEventHelper::Update() {
    if (!CheckLongPress || m_status != TouchStatus::Press) return;
    m_pressTimer += GetSceneObject()->GetRuntime().GetTime().deltaTime;
    // The flag stays set until EndTouch, so one press gives at most one long press here.
    if (!m_isPressed && m_pressTimer > LongPressTime) {
        // Set first: a listener may hide this object, which ends the touch.
        m_isPressed = true;
        LongPressEvent.Invoke(PressedPos);
    }
}

void TouchEventHelper::OnDisable() {
    // A hidden object gets no release: a press left standing would later long-press or click
    // with no finger on it.
    EndTouch();
}

void TouchEventHelper::OnPointerDown(Engine::PointerEventData& e) {
    e.used = true;
    if (!FromHoldingFinger(e)) return;
    EndTouch(); // each press starts afresh
    m_pointerId = e.pointerId;
    m_status = TouchStatus::Press;
    PressedPos = e.position;
}

void TouchEventHelper::OnDrag(Engine::PointerEventData& e) {
    e.used = true;
    if (!FromHoldingFinger(e)) return;
    if (m_status == TouchStatus::Press) {
        // The move that crosses the threshold raises only BeginDragEvent; DragEvent starts with
        // the next one. In NoTouch neither branch applies, so moves arriving after OnDisable are
        // ignored.
        if (glm::distance(PressedPos, e.position) > DragThreshold) {
            m_status = TouchStatus::Dragging;
            BeginDragEvent.Invoke(e);
        }
    } else if (m_status == TouchStatus::Dragging) {
        DragEvent.Invoke(e);
    }
}

void TouchEventHelper::OnPointerUp(Engine::PointerEventData& e) {
    e.used = true;
    if (!FromHoldingFinger(e)) return;
    // A press that has already fired its long press ends without a click.
    if (!m_isPressed && m_status == TouchStatus::Press) ClickEvent.Invoke(e);
    if (m_status == TouchStatus::Dragging) EndDragEvent.Invoke(e);
    EndTouch();
}

void TouchEventHelper::OnPointerClick(Engine::PointerEventData& e) {
    e.used = true;
}

void TouchEventHelper::OnBeginDrag(Engine::PointerEventData& e) {
    e.used = true;
}

void TouchEventHelper::OnEndDrag(Engine::PointerEventData& e) {
    e.used = true;
}

} // namespace GameBase::UI
