#pragma once
#include "Engine/Core/Object.h"
#include "Engine/Core/PointerEventData.h"
#include "GameBase/EventManager.h"
#include "Varkoss/Data/GuideData.h"

#include <memory>
#include <optional>

namespace Varkoss {

class ClassicMode;
class GameUI;
class GuidePanel;

/// The `type` of a guide record; the numbers are stored in the guide table.
enum class GuideType : int { None = 0, Introduce = 1, Drag = 2, BuyTurret = 3, WaveTip = 4, ClearTurret = 5 };

/// Where a step stands. The manager moves it None → Ready → Guiding → Finish; Check is unused.
enum class GuideStatus : int { None = 0, Check = 1, Ready = 2, Guiding = 3, Finish = 4 };

/// One step of the tutorial, made from its guide record. The manager asks Check (may it begin?),
/// then Ready (set up), DoGuide every frame (has the player done it?), then Finish (tear down);
/// each answers true to move on. A step that is dropped half-way (the run ends) lets go of every
/// listener it holds.
class GuideStep {
public:
    explicit GuideStep(const GuideData& data) : Data(data) {}
    virtual ~GuideStep();
    GuideStep(const GuideStep&) = delete;
    GuideStep& operator=(const GuideStep&) = delete;

    GuideData Data;
    GuideStatus Status = GuideStatus::None;

    virtual bool Check() = 0;
    virtual bool Ready() = 0;
    virtual bool DoGuide() = 0;
    virtual bool Finish() = 0;

    /// A new step of the class for the record's type, or null for a type without one.
    static std::unique_ptr<GuideStep> GetStep(const GuideData& data);

protected:
    /// The running campaign battle, or null.
    static ClassicMode* Mode();
    /// The battle screen, or null.
    static GameUI* Screen();
    /// Opens the guide panel on top of everything; null when it cannot be made.
    static GuidePanel* OpenPanel();
    static void ClosePanel();
    /// This frame's battle frame time (it runs in every state).
    static float FrameTime();

    /// Listens for a game event until Unlisten (or the step goes).
    void Listen(const GameBase::EventKey& key, GameBase::EventManager::EventDelegate handler);
    void Unlisten();
    /// Listens for clicks on the guide panel's touch catcher until UnlistenClick.
    void ListenClick(GuidePanel& panel);
    void UnlistenClick();
    /// A click on the panel; the default does nothing.
    virtual void OnPanelClick(Engine::PointerEventData& e);

private:
    void PanelClick(Engine::PointerEventData& e) { OnPanelClick(e); }

    Engine::Ref<GameBase::EventManager> m_events;
    std::optional<GameBase::EventKey> m_eventKey;
    GameBase::EventManager::EventDelegate m_eventHandler;
    Engine::Ref<GuidePanel> m_clickPanel;
};

} // namespace Varkoss
