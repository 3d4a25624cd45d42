/*
 * Lets the player steer through the guide panel by passing its drag events on to the battle
 * screen's touch board. Ready places the joystick, turns spawning off and hooks the panel's
 * helper; the three handlers forward events while m_timer grows, and DoGuide ends the step at
 * m_dragTime. Finish unhooks, ends a drag still running and turns spawning back on.
 */
#include "Varkoss/Guide/GuideDrag.h"

#include "Engine/Core/RectTransform.h"
#include "Varkoss/Battle/ClassicMode.h"
#include "Varkoss/Guide/GuidePanel.h"
#include "Varkoss/Screens/GameUI.h"
#include "Varkoss/World/GameWorld.h"

namespace Varkoss {
namespace {

using Handler = GameBase::UI::TouchEventHelper::PointerHandler;

/// Where the joystick waits to be dragged: low in the middle of the screen, canvas units from
/// the lower-left corner (the battle screen anchors it there).
constexpr float JOYSTICK_HEIGHT = 0.2f;

} // namespace

bool GuideDrag::Check() {
    return GameWorld::IsGaming();
}

bool GuideDrag::Ready() {
    GameUI* screen = Screen();
    if (!screen || !screen->TouchBoard || !screen->JoyStick) return false;
    m_dragTime = Data.GetFloat("DragTime", 0.0f);
    m_targetTouchHelper = screen->TouchBoard;
    Engine::SceneObject* stick = screen->JoyStick.Get();
    if (Engine::RectTransform* rect = stick->GetRectTransform()) {
        const Engine::RectTransform* board = screen->TouchBoard->GetSceneObject()->GetRectTransform();
        const glm::vec2 size = board ? board->Size() : glm::vec2(0.0f);
        rect->anchorMin = rect->anchorMax = {0.0f, 0.0f};
        // A board of 1000 by 2000 puts the stick at (500, 400); a board without a rect puts it at
        // the corner.
        rect->anchoredPosition = {size.x * 0.5f, size.y * JOYSTICK_HEIGHT};
        rect->UpdateLayout();
    }
    if (!stick->ActiveSelf()) stick->SetActive(true);
    if (ClassicMode* mode = Mode()) mode->isSpawnEnemy = false;
    GuidePanel* panel = OpenPanel();
    // The last way to fail: a retry repeats the steps above, which just set the same values again,
    // while the handlers below are added once.
    if (!panel || !panel->touchEventHelper) return false;
    m_fromTouchHelper = panel->touchEventHelper;
    m_fromTouchHelper->BeginDragEvent.Add(Handler(this, &GuideDrag::OnBeginDrag));
    m_fromTouchHelper->DragEvent.Add(Handler(this, &GuideDrag::OnDrag));
    m_fromTouchHelper->EndDragEvent.Add(Handler(this, &GuideDrag::OnEndDrag));
    panel->ShowDragTarget(*stick);
    if (panel->hightLightRect) panel->ShowTextOnTop(Data.desc, *panel->hightLightRect);
    return true;
}

void GuideDrag::OnBeginDrag(Engine::PointerEventData& e) {
    m_isBeginDrag = true;
    m_lastDrag = e;
    // The copy is kept for Finish, possibly frames later, so it does not carry the press target
    // along.
    m_lastDrag.pressTarget = nullptr;
    GameBase::UI::TouchEventHelper* target = m_targetTouchHelper.Get();
    if (!target) return;
    // The press landed on the panel, not on the board, so the board is given the pressed position
    // before it hears that the drag begins.
    if (GameBase::UI::TouchEventHelper* from = m_fromTouchHelper.Get()) target->PressedPos = from->PressedPos;
    target->DoBeginDrag(e);
}

void GuideDrag::OnDrag(Engine::PointerEventData& e) {
    m_timer += FrameTime();
    m_lastDrag = e;
    m_lastDrag.pressTarget = nullptr;
    if (GameBase::UI::TouchEventHelper* target = m_targetTouchHelper.Get()) target->DoDrag(e);
}

void GuideDrag::OnEndDrag(Engine::PointerEventData& e) {
    m_isBeginDrag = false;
    if (GameBase::UI::TouchEventHelper* target = m_targetTouchHelper.Get()) target->DoEndDrag(e);
}

// Time adds up over several drags, as lifting the finger stops the timer without resetting it. At
// 0.02 s a frame, a finger held still needs 100 frames for a "DragTime" of 2; with one drag event
// in each frame, OnDrag adds the same again and 50 do.
bool GuideDrag::DoGuide() {
    if (m_isBeginDrag) m_timer += FrameTime();
    return m_timer >= m_dragTime;
}

// Runs from both Finish and the destructor; the second call finds the reference empty and does
// nothing. Without it the panel's helper would keep handlers pointing at a destroyed step.
void GuideDrag::Unhook() {
    if (GameBase::UI::TouchEventHelper* from = m_fromTouchHelper.Get()) {
        from->BeginDragEvent.Remove(Handler(this, &GuideDrag::OnBeginDrag));
        from->DragEvent.Remove(Handler(this, &GuideDrag::OnDrag));
        from->EndDragEvent.Remove(Handler(this, &GuideDrag::OnEndDrag));
    }
    m_fromTouchHelper.Reset();
}

bool GuideDrag::Finish() {
    // Unhooking first keeps the finger's real drag end from being forwarded as well, so the board
    // hears one end, not two.
    Unhook();
    // The panel closes under a finger still dragging: the board hears the drag end, or the car
    // would steer on by itself.
    GameBase::UI::TouchEventHelper* target = m_targetTouchHelper.Get();
    if (m_isBeginDrag && target) {
        m_isBeginDrag = false;
        target->DoEndDrag(m_lastDrag);
    } else if (GameUI* screen = Screen(); screen && screen->JoyStick) {
        // Shown for the lesson; the battle screen shows it again under the next drag.
        screen->JoyStick->SetActive(false);
    }
    if (ClassicMode* mode = Mode()) mode->isSpawnEnemy = true;
    ClosePanel();
    return true;
}

} // namespace Varkoss
