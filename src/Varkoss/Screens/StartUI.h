#pragma once
#include "Engine/Core/Object.h"
#include "Engine/UI/Button.h"
#include "GameBase/LocalAsset.h"
#include "GameBase/UI/UIWindow.h"

namespace Varkoss {

/// The title screen the game opens with: one button that leads into the lobby. It slides in from
/// the right and out to the left on the UI task queue, so the lobby's slide follows its own.
class StartUI : public GameBase::UI::UIWindow {
public:
    static constexpr GameBase::ResourceAttribute Resource{"Prefab/UI/Windows/StartUI"};

    Engine::Ref<Engine::UI::Button> ClassicModeBtn;

    /// The next lobby to open gives way to the start screen: how a launch of the game begins.
    static void OpenAtLaunch();
    /// True, once, when the lobby opening now is to show the start screen instead.
    static bool TakeLaunch();
    /// Opens the start screen (making the UI root if the scene has none).
    static StartUI* Show();

    /// Placed one screen width to the right, then the queued slide in.
    void Open() override;
    /// The queued slide out, then the base close.
    void Close() override;
    /// Closes this window and the player panel and opens the lobby, whose slide follows.
    void OnClassicModeBtnClick();

    void Awake() override;
    void OnDestroy() override;

    template <class V> void VisitFields(V& v) {
        UIWindow::VisitFields(v);
        v("ClassicModeBtn", ClassicModeBtn);
    }

private:
    int m_listener = 0;
    bool m_closing = false; ///< a slide out is queued: a second press does nothing
};

} // namespace Varkoss
