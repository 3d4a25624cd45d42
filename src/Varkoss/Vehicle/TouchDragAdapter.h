#pragma once
#include <glm/glm.hpp>

namespace Varkoss {

/// Reads drags of the first finger (the mouse is touch 0) from the engine's input, as the battle
/// screen's touch board will report them: begin, drag, end, and the pressed position. It stands
/// where TouchEventHelper (the touch board's gesture helper) will; poll it once per frame.
class TouchDragAdapter {
public:
    enum class DragEvent { None, Begin, Drag, End };

    /// Pixels a finger must move from where it went down before a drag begins.
    static constexpr float DRAG_THRESHOLD = 4.0f;

    /// Reads this frame's touch 0 and returns what happened to the drag, if anything.
    DragEvent Poll();
    bool IsDragging() const { return m_dragging; }
    /// Screen pixels where the dragging finger went down.
    glm::vec2 PressedPos() const { return m_pressedPos; }
    /// Screen pixels of the finger now (or where it was lifted).
    glm::vec2 CurrentPos() const { return m_currentPos; }
    /// Forgets a drag in progress (reported as nothing).
    void Reset();

private:
    bool m_pressed = false;
    bool m_dragging = false;
    glm::vec2 m_pressedPos{0.0f};
    glm::vec2 m_currentPos{0.0f};
};

} // namespace Varkoss
