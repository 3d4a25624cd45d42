/*
 * Turns the state of touch 0 into at most one drag event per call, using two flags kept between
 * calls. A press becomes a drag at 4 pixels from its start, so a still tap reports None
 * throughout. A lift, a cancel or a missing touch all end the drag.
 */
#include "Varkoss/Vehicle/TouchDragAdapter.h"

#include "Engine/Input/InputSystem.h"

namespace Varkoss {

TouchDragAdapter::DragEvent TouchDragAdapter::Poll() {
    const Engine::InputSystem* input = Engine::Input::System();
    const Engine::Touch* touch = input ? input->FindTouch(0) : nullptr;
    const bool down =
        touch && touch->phase != Engine::TouchPhase::Ended && touch->phase != Engine::TouchPhase::Canceled;
    if (!down) {
        const bool wasDragging = m_dragging;
        // A lifted touch still has its last position; with no touch the old one stays.
        if (touch) m_currentPos = touch->position;
        m_pressed = false;
        m_dragging = false;
        return wasDragging ? DragEvent::End : DragEvent::None;
    }
    if (!m_pressed || touch->phase == Engine::TouchPhase::Began) {
        // A new press (also one whose lift we did not see): an old drag ends first.
        const bool wasDragging = m_dragging;
        m_pressed = true;
        m_dragging = false;
        m_pressedPos = touch->pressPosition;
        m_currentPos = touch->position;
        if (wasDragging) return DragEvent::End;
    }
    m_currentPos = touch->position;
    if (!m_dragging) {
        // Pressed at x = 100, x = 103 gives None and x = 104 gives Begin; after that, moving back
        // inside the radius still gives Drag.
        if (glm::length(m_currentPos - m_pressedPos) < DRAG_THRESHOLD) return DragEvent::None;
        m_dragging = true;
        return DragEvent::Begin;
    }
    return DragEvent::Drag;
}

void TouchDragAdapter::Reset() {
    m_pressed = false;
    m_dragging = false;
}

} // namespace Varkoss
