#pragma once
#include "Engine/Core/Object.h"
#include "Engine/UI/Button.h"
#include "GameBase/UI/UIWindow.h"

#include <cstdint>

namespace Varkoss {

/// Stand-in for the pause window (PauseUI) until the result, pause and profile windows are
/// built: a masked panel reading "暂停" with one "继续" button that resumes the game mode and
/// shows the battle screen again. It builds its own objects under the UI root (it has no
/// template); the UI manager adopts it from there like a window placed in the scene. A small "?"
/// in its corner opens the help card.
class PauseWindowStandIn : public GameBase::UI::UIWindow {
public:
    PauseWindowStandIn() { hasMask = true; }

    /// The resume button.
    Engine::Ref<Engine::UI::Button> ResumeBtn;
    /// The "?" button: opens the help card over this window.
    Engine::Ref<Engine::UI::Button> HelpBtn;

    /// Opens the window (built the first time); null without a UI root.
    static PauseWindowStandIn* Show();
    /// The resume button: closes this window, continues the mode and opens the battle screen.
    void OnResumeClick();

    void Awake() override;
    void OnEnable() override;
    /// P or Escape resume, F1 opens the help, as the battle screen's keys do.
    void Update() override;
    void OnDestroy() override;

private:
    /// The window's objects under `root`, the window component last (it wires the button).
    static void Build(Engine::SceneObject* root);
    int m_clickListener = 0;
    int m_helpListener = 0;
    uint64_t m_shownFrame = 0;
};

} // namespace Varkoss
