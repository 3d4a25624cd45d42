#pragma once
#include "Engine/Core/Object.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Toggle.h"
#include "GameBase/LocalAsset.h"
#include "GameBase/UI/UIWindow.h"

#include <cstdint>

namespace Varkoss {

/// The battle's pause window: sound and music switches (written to the profile and saved at
/// once), a continue button and a "?" that opens the help card.
class PauseUI : public GameBase::UI::UIWindow {
public:
    static constexpr GameBase::ResourceAttribute Resource{"Prefab/UI/Windows/PauseUI"};

    Engine::Ref<Engine::UI::Toggle> BGMToggle;
    Engine::Ref<Engine::UI::Toggle> AEToggle;
    Engine::Ref<Engine::UI::Button> continueBtn;
    Engine::Ref<Engine::UI::Button> HelpBtn;

    /// Opens the window (making the UI root if the scene has none).
    static PauseUI* Show();

    void OnAEToggle(bool on);
    void OnBGMToggle(bool on);
    /// The sound switch of this and the settings window: sound volume 1 or 0, in the audio
    /// manager and the profile, saved at once.
    static void SetSound(bool on);
    /// The music switch: music volume 1 or 0 likewise; on plays the main music from its start,
    /// off stops it.
    static void SetMusic(bool on);
    /// Closes this window, shows the battle screen, resumes the battle.
    void OnContinueClick();

    void Awake() override;
    void OnEnable() override;
    /// P or Escape continue, F1 opens the help, as the battle screen's keys do.
    void Update() override;
    void OnDestroy() override;

    template <class V> void VisitFields(V& v) {
        UIWindow::VisitFields(v);
        v("BGMToggle", BGMToggle);
        v("AEToggle", AEToggle);
        v("continueBtn", continueBtn);
        v("HelpBtn", HelpBtn);
    }

private:
    int m_continueListener = 0;
    int m_helpListener = 0;
    int m_aeListener = 0;
    int m_bgmListener = 0;
    uint64_t m_shownFrame = 0;
};

} // namespace Varkoss
