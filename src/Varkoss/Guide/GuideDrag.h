#pragma once
#include "GameBase/UI/TouchEventHelper.h"
#include "Varkoss/Guide/GuideStep.h"

namespace Varkoss {

/// Teaches steering: the battle runs (spawning off) under the guide panel, whose drags go on to
/// the battle screen's touch board, so the player steers the car through the panel. Done after
/// "DragTime" seconds of dragging (a frame with drag events counts twice); spawning then starts.
class GuideDrag : public GuideStep {
public:
    explicit GuideDrag(const GuideData& data) : GuideStep(data) {}
    ~GuideDrag() override { Unhook(); }

    bool Check() override;
    bool Ready() override;
    bool DoGuide() override;
    bool Finish() override;

    float Timer() const { return m_timer; }
    bool IsBeginDrag() const { return m_isBeginDrag; }

private:
    void OnBeginDrag(Engine::PointerEventData& e);
    void OnDrag(Engine::PointerEventData& e);
    void OnEndDrag(Engine::PointerEventData& e);
    void Unhook();

    float m_timer = 0.0f;
    float m_dragTime = 0.0f;
    Engine::Ref<GameBase::UI::TouchEventHelper> m_targetTouchHelper;
    Engine::Ref<GameBase::UI::TouchEventHelper> m_fromTouchHelper;
    bool m_isBeginDrag = false;
    /// The last forwarded drag, to end it when the lesson closes under the finger.
    Engine::PointerEventData m_lastDrag;
};

} // namespace Varkoss
