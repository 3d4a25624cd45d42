/*
 * Offers a window with one button that starts a battle, and sends its opening and closing through
 * the slide queue. Open and Close pass the base call to WindowSlide as a callback and make it
 * directly when the queue refuses.
 */
#include "Varkoss/Screens/StartUI.h"

#include "Engine/Core/Runtime.h"
#include "GameBase/UI/UIManager.h"
#include "Varkoss/Battle/GameController.h"
#include "Varkoss/Screens/PlayerInfoPanel.h"
#include "Varkoss/Screens/ScreenRoot.h"
#include "Varkoss/Screens/WindowSlide.h"

namespace Varkoss {

StartUI* StartUI::Show() {
    Engine::Runtime* rt = Engine::Runtime::TryCurrent();
    if (!rt) return nullptr;
    // The root comes first so that the window has something to live under.
    ScreenRoot::Ensure(*rt);
    return GameBase::UI::UIManager::Instance()->OpenWindow<StartUI>();
}

void StartUI::Awake() {
    UIWindow::Awake();
    if (Engine::UI::Button* button = ClassicModeBtn.Get())
        m_listener = button->onClick.AddListener([self = Engine::Ref<StartUI>(this)] {
            if (self) self->OnClassicModeBtnClick();
        });
}

void StartUI::OnDestroy() {
    if (Engine::UI::Button* button = ClassicModeBtn.Get()) button->onClick.RemoveListener(m_listener);
    UIWindow::OnDestroy();
}

void StartUI::Open() {
    // Cleared at each opening, or a window used once would ignore its button when shown again.
    m_closing = false;
    Engine::Ref<StartUI> self(this);
    if (!WindowSlide::QueueOpen(*this, [self] {
            if (self) self->UIWindow::Open();
        }))
        UIWindow::Open(); // a full queue: shown at once rather than never
}

void StartUI::Close() {
    Engine::Ref<StartUI> self(this);
    if (!WindowSlide::QueueClose(*this, [self] {
            if (self) self->UIWindow::Close();
        }))
        UIWindow::Close();
}

void StartUI::OnClassicModeBtnClick() {
    if (m_closing) return;
    // Set before Close because a queued slide leaves the window up, and its button pressable, for
    // a while.
    m_closing = true;
    Close();
    GameBase::UI::UIManager::Instance()->ClosePanel<PlayerInfoPanel>();
    // The battle starts at once; the slide out plays over its first frames.
    if (GameController::HasInstance()) GameController::Instance()->StartClassicMode();
}

} // namespace Varkoss
