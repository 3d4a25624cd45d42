#pragma once
#include "Engine/Core/Object.h"
#include "Engine/UI/Button.h"
#include "GameBase/LocalAsset.h"
#include "GameBase/UI/UIWindow.h"

namespace Varkoss {

/// A second way into a battle beside the lobby: one button that starts the classic mode. The game
/// never opens it by itself. It slides in from the right and out to the left on the UI task queue.
class StartUI : public GameBase::UI::UIWindow {
public:
    static constexpr GameBase::ResourceAttribute Resource{"Prefab/UI/Windows/StartUI"};

    Engine::Ref<Engine::UI::Button> ClassicModeBtn;

    /// Opens the start screen (making the UI root if the scene has none).
    static StartUI* Show();

    /// Placed one screen width to the right, then the queued slide in.
    void Open() override;
    /// The queued slide out, then the base close.
    void Close() override;
    /// Closes this window (its slide out) and the player panel and starts the classic mode.
    void OnClassicModeBtnClick();

    void Awake() override;
    void OnDestroy() override;

    template <class V> void VisitFields(V& v) {
        UIWindow::VisitFields(v);
        v("ClassicModeBtn", ClassicModeBtn);
    }

private:
    int m_listener = 0;
    bool m_closing = false; ///< a slide out is queued: a second press starts no second battle
};

} // namespace Varkoss
