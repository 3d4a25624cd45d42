/*
 * Runs the pause window: two sound switches, a help button and the way back to the battle. Awake
 * sets the switches from the saved volumes and wires the controls, and each switch then updates
 * the audio manager, the player data and the save together. The continue button and the keys share
 * OnContinueClick, which swaps this window for the battle screen and resumes the mode. Update
 * ignores keys on the frame the window appears and while the help card is busy.
 */
#include "Varkoss/Screens/PauseUI.h"

#include "Engine/Audio/AudioClip.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Input/InputSystem.h"
#include "GameBase/AudioManager.h"
#include "GameBase/ResourceManager.h"
#include "GameBase/UI/UIManager.h"
#include "Lumet/Analysis/AnalysisManager.h"
#include "Varkoss/Battle/GameController.h"
#include "Varkoss/Data/AudioSetting.h"
#include "Varkoss/Progress/PlayerDataManager.h"
#include "Varkoss/Screens/GameUI.h"
#include "Varkoss/Screens/HelpOverlay.h"
#include "Varkoss/Screens/ScreenRoot.h"

namespace Varkoss {

PauseUI* PauseUI::Show() {
    // Without a current runtime there is nothing to show the window in, so the caller gets null.
    Engine::Runtime* rt = Engine::Runtime::TryCurrent();
    if (!rt) return nullptr;
    ScreenRoot::Ensure(*rt);
    return GameBase::UI::UIManager::Instance()->OpenWindow<PauseUI>();
}

void PauseUI::Awake() {
    UIWindow::Awake();
    const Player& profile = PlayerDataManager::Instance()->PlayerInfo();
    Engine::Ref<PauseUI> self(this);
    if (Engine::UI::Toggle* toggle = AEToggle.Get()) {
        // Set without notifying, since showing the stored state is not a change to apply and save.
        // Any volume above zero counts as on: 0.4 shows as on, and the next two flips store 0 and
        // then 1.
        toggle->SetIsOnWithoutNotify(profile.AEVolume > 0.0f);
        m_aeListener = toggle->onValueChanged.AddListener([self](bool on) {
            if (self) self->OnAEToggle(on);
        });
    }
    if (Engine::UI::Toggle* toggle = BGMToggle.Get()) {
        toggle->SetIsOnWithoutNotify(profile.BGMVolume > 0.0f);
        m_bgmListener = toggle->onValueChanged.AddListener([self](bool on) {
            if (self) self->OnBGMToggle(on);
        });
    }
    if (Engine::UI::Button* button = continueBtn.Get())
        m_continueListener = button->onClick.AddListener([self] {
            if (self) self->OnContinueClick();
        });
    if (Engine::UI::Button* button = HelpBtn.Get())
        m_helpListener = button->onClick.AddListener([] { HelpOverlay::Show(); });
}

void PauseUI::OnEnable() {
    // Compared in Update, so the press that paused the game cannot resume it within the same
    // frame.
    m_shownFrame = GetSceneObject()->GetRuntime().GetTime().frameCount;
}

void PauseUI::Update() {
    // Not the key that opened this window, nor one the help card above it took.
    if (GetSceneObject()->GetRuntime().GetTime().frameCount == m_shownFrame || HelpOverlay::Busy()) return;
    if (Engine::Input::GetKeyDown(Engine::KeyCode::F1))
        HelpOverlay::Show();
    else if (Engine::Input::GetKeyDown(Engine::KeyCode::P) ||
             Engine::Input::GetKeyDown(Engine::KeyCode::Escape))
        OnContinueClick();
}

void PauseUI::OnDestroy() {
    if (Engine::UI::Toggle* toggle = AEToggle.Get()) toggle->onValueChanged.RemoveListener(m_aeListener);
    if (Engine::UI::Toggle* toggle = BGMToggle.Get()) toggle->onValueChanged.RemoveListener(m_bgmListener);
    if (Engine::UI::Button* button = continueBtn.Get()) button->onClick.RemoveListener(m_continueListener);
    // Each listener is removed with the number its own AddListener call returned, and a control
    // that is gone is skipped.
    if (Engine::UI::Button* button = HelpBtn.Get()) button->onClick.RemoveListener(m_helpListener);
    UIWindow::OnDestroy();
}

void PauseUI::OnAEToggle(bool on) {
    SetSound(on);
}

void PauseUI::OnBGMToggle(bool on) {
    SetMusic(on);
}

void PauseUI::SetSound(bool on) {
    const float volume = on ? 1.0f : 0.0f;
    GameBase::AudioManager::Instance()->SetAEVolume(volume);
    auto* profiles = PlayerDataManager::Instance();
    profiles->PlayerInfo().AEVolume = volume;
    profiles->SavePlayerData();
}

void PauseUI::SetMusic(bool on) {
    const float volume = on ? 1.0f : 0.0f;
    GameBase::AudioManager* audio = GameBase::AudioManager::Instance();
    // The volume is set before the clip starts, so music switched back on does not begin at the
    // old zero volume.
    audio->SetBGMVolume(volume);
    auto* profiles = PlayerDataManager::Instance();
    profiles->PlayerInfo().BGMVolume = volume;
    if (on) {
        auto setting = AudioSetting::Asset();
        // A missing setting, an empty name or a clip that fails to load means no music starts, but
        // the choice is still saved below.
        if (setting && !setting->MainBGM.empty())
            if (auto clip =
                    GameBase::ResourceManager::Instance()->Load<Engine::AudioClip>(setting->MainBGM, true))
                audio->PlayBGM(clip);
    } else {
        audio->StopBGM();
    }
    profiles->SavePlayerData();
}

void PauseUI::OnContinueClick() {
    // This window closes before the battle screen opens, and the mode continues last, once that
    // screen has been opened. With no controller or no mode the windows still change but nothing
    // is resumed.
    Close();
    GameBase::UI::UIManager::Instance()->OpenWindow<GameUI>();
    using Lumet::Analysis::AnalysisDefine;
    Lumet::Analysis::AnalysisManager::Instance()->Event(AnalysisDefine::EVENT_BUTTON_CLICK,
                                                        {AnalysisDefine::PARAM_TYPE, "ContinueBtn"});
    if (GameController::HasInstance())
        if (GameModeBase* mode = GameController::Instance()->GameMode()) mode->Continue();
}

} // namespace Varkoss
