/*
 * Makes the step object for a guide record and gives the steps their shared tools: access to the
 * battle, the screen and the panel, and listening for one game event and for clicks on the panel.
 * Listen and ListenClick first drop what was held before, so a step holds at most one of each.
 */
#include "Varkoss/Guide/GuideStep.h"

#include "GameBase/UI/UIManager.h"
#include "Varkoss/Battle/ClassicMode.h"
#include "Varkoss/Guide/GuideBuildTurret.h"
#include "Varkoss/Guide/GuideClearTurret.h"
#include "Varkoss/Guide/GuideDrag.h"
#include "Varkoss/Guide/GuideIntroduce.h"
#include "Varkoss/Guide/GuidePanel.h"
#include "Varkoss/Guide/GuideWaveTip.h"
#include "Varkoss/Screens/GameUI.h"
#include "Varkoss/World/GameWorld.h"

namespace Varkoss {

// Covers a step dropped before its Finish; after a Finish that already let go, both calls find
// nothing held.
GuideStep::~GuideStep() {
    Unlisten();
    UnlistenClick();
}

std::unique_ptr<GuideStep> GuideStep::GetStep(const GuideData& data) {
    // The table's number is cast without a range check: None or an unknown number ends in the
    // default branch as null.
    switch (static_cast<GuideType>(data.type)) {
    case GuideType::Introduce:
        return std::make_unique<GuideIntroduce>(data);
    case GuideType::Drag:
        return std::make_unique<GuideDrag>(data);
    case GuideType::BuyTurret:
        return std::make_unique<GuideBuildTurret>(data);
    case GuideType::WaveTip:
        return std::make_unique<GuideWaveTip>(data);
    case GuideType::ClearTurret:
        return std::make_unique<GuideClearTurret>(data);
    default:
        return nullptr;
    }
}

// The cast gives null both when there is no mode and when the mode is of another class, so callers
// test one result.
ClassicMode* GuideStep::Mode() {
    return dynamic_cast<ClassicMode*>(GameWorld::Mode());
}

GameUI* GuideStep::Screen() {
    return GameUI::Current();
}

GuidePanel* GuideStep::OpenPanel() {
    return GameBase::UI::UIManager::Instance()->OpenPanel<GuidePanel>();
}

void GuideStep::ClosePanel() {
    GameBase::UI::UIManager::Instance()->ClosePanel<GuidePanel>();
}

float GuideStep::FrameTime() {
    return GameWorld::DeltaTime();
}

void GuideStep::Listen(const GameBase::EventKey& key, GameBase::EventManager::EventDelegate handler) {
    Unlisten();
    GameBase::EventManager* events = GameBase::EventManager::Instance();
    // The handler is registered before it is moved into m_eventHandler, which Unlisten later needs
    // to name the same registration.
    events->Register(key, handler);
    m_events = events;
    m_eventKey = key;
    m_eventHandler = std::move(handler);
}

void GuideStep::Unlisten() {
    // The manager may already be gone when the run ends.
    if (GameBase::EventManager* events = m_events.Get(); events && m_eventKey)
        events->Unregister(*m_eventKey, m_eventHandler);
    m_events.Reset();
    m_eventKey.reset();
}

void GuideStep::ListenClick(GuidePanel& panel) {
    UnlistenClick();
    if (auto* helper = panel.touchEventHelper.Get())
        helper->ClickEvent.Add(GameBase::UI::TouchEventHelper::PointerHandler(this, &GuideStep::PanelClick));
    m_clickPanel = &panel;
}

// Removal builds the handler anew from the same object and method, so this expression must stay
// equal to the one in ListenClick.
void GuideStep::UnlistenClick() {
    if (GuidePanel* panel = m_clickPanel.Get())
        if (auto* helper = panel->touchEventHelper.Get())
            helper->ClickEvent.Remove(
                GameBase::UI::TouchEventHelper::PointerHandler(this, &GuideStep::PanelClick));
    m_clickPanel.Reset();
}

void GuideStep::OnPanelClick(Engine::PointerEventData&) {}

} // namespace Varkoss
