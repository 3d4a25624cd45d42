#pragma once
#include "Engine/Core/Object.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/UI/Toggle.h"
#include "GameBase/LocalAsset.h"
#include "GameBase/UI/UIWindow.h"
#include "Varkoss/Screens/WindowPop.h"

namespace Varkoss {

/// The lobby's settings: steering mode (written to the profile, saved when the window closes),
/// and the sound and music switches of the pause window (acting and saved at once). The body
/// pops in and out; a tap on the mask closes it.
class SettingWindow : public GameBase::UI::UIWindow {
public:
    static constexpr GameBase::ResourceAttribute Resource{"Prefab/UI/Windows/SettingWindow"};

    Engine::Ref<Engine::UI::Toggle> moveModeToggle;
    Engine::Ref<Engine::UI::Toggle> soundToggle;
    Engine::Ref<Engine::UI::Toggle> musicToggle;
    Engine::Ref<Engine::SceneObject> windowBody;

    /// The base open, then the body's pop in (none while a pop runs).
    void Open() override;
    /// Unless a pop runs, the pop out and then the base close; the profile is saved either way.
    void Close() override;
    void OnMaskClick(Engine::PointerEventData& eventData) override;

    void OnMoveModeToggle(bool on);
    /// The running pop (m_animateTweener), for whoever waits on it.
    const WindowPop& Pop() const { return m_pop; }

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    template <class V> void VisitFields(V& v) {
        UIWindow::VisitFields(v);
        v("moveModeToggle", moveModeToggle);
        v("soundToggle", soundToggle);
        v("musicToggle", musicToggle);
        v("windowBody", windowBody);
    }

private:
    Engine::Transform* Body() const;
    WindowPop m_pop;
    int m_moveListener = 0;
    int m_soundListener = 0;
    int m_musicListener = 0;
};

} // namespace Varkoss
