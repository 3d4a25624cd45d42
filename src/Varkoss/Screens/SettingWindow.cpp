/*
 * Links three toggles to the player's profile and puts the body's pop around the base open and
 * close. Awake subscribes to the toggles, OnEnable copies the profile into them at each showing,
 * and OnDestroy unsubscribes. The steering toggle changes the profile only in memory until Close
 * saves it, while sound and music go straight to PauseUI.
 */
#include "Varkoss/Screens/SettingWindow.h"

#include "Varkoss/Progress/PlayerDataManager.h"
#include "Varkoss/Screens/PauseUI.h"

namespace Varkoss {

void SettingWindow::Awake() {
    UIWindow::Awake();
    Engine::Ref<SettingWindow> self(this);
    if (Engine::UI::Toggle* toggle = moveModeToggle.Get())
        m_moveListener = toggle->onValueChanged.AddListener([self](bool on) {
            if (self) self->OnMoveModeToggle(on);
        });
    if (Engine::UI::Toggle* toggle = soundToggle.Get())
        m_soundListener = toggle->onValueChanged.AddListener([](bool on) { PauseUI::SetSound(on); });
    if (Engine::UI::Toggle* toggle = musicToggle.Get())
        m_musicListener = toggle->onValueChanged.AddListener([](bool on) { PauseUI::SetMusic(on); });
}

void SettingWindow::OnEnable() {
    // The pause window may have changed the volumes since this one was last shown.
    const Player& profile = PlayerDataManager::Instance()->PlayerInfo();
    // Set without notifying: a plain set would run the listeners from Awake and write the values
    // just read back to the profile and PauseUI.
    if (Engine::UI::Toggle* toggle = moveModeToggle.Get())
        toggle->SetIsOnWithoutNotify(profile.onlyMoveWhenControl);
    // A volume is shown as a switch: 0.3 reads as on, 0 as off.
    if (Engine::UI::Toggle* toggle = soundToggle.Get()) toggle->SetIsOnWithoutNotify(profile.AEVolume > 0.0f);
    if (Engine::UI::Toggle* toggle = musicToggle.Get())
        toggle->SetIsOnWithoutNotify(profile.BGMVolume > 0.0f);
}

void SettingWindow::OnDestroy() {
    if (Engine::UI::Toggle* toggle = moveModeToggle.Get())
        toggle->onValueChanged.RemoveListener(m_moveListener);
    if (Engine::UI::Toggle* toggle = soundToggle.Get())
        toggle->onValueChanged.RemoveListener(m_soundListener);
    if (Engine::UI::Toggle* toggle = musicToggle.Get())
        toggle->onValueChanged.RemoveListener(m_musicListener);
    UIWindow::OnDestroy();
}

Engine::Transform* SettingWindow::Body() const {
    Engine::SceneObject* body = windowBody.Get();
    return body ? &body->GetTransform() : nullptr;
}

void SettingWindow::Open() {
    UIWindow::Open();
    m_pop.Open(Body());
}

void SettingWindow::Close() {
    Engine::Ref<SettingWindow> self(this);
    // The base close waits for the end of the pop, as closing first would hide the body before it
    // could play. The Ref covers a window destroyed in between.
    m_pop.Close(Body(), [self] {
        if (self) self->UIWindow::Close();
    });
    // Saved here and not in the callback, so the write does not depend on the pop reaching its
    // end.
    PlayerDataManager::Instance()->SavePlayerData();
}

void SettingWindow::OnMaskClick(Engine::PointerEventData&) {
    Close();
}

void SettingWindow::OnMoveModeToggle(bool on) {
    // Read by the car when the next battle sets it up; saved when the window closes.
    PlayerDataManager::Instance()->PlayerInfo().onlyMoveWhenControl = on;
}

} // namespace Varkoss
