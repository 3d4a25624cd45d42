/*
 * Opens a window with one message and closes it from its OK button or its mask. ShowTip makes sure
 * of the screen root before it opens the window, then writes the text into the label. The OK
 * listener lives from Awake to OnDestroy.
 */
#include "Varkoss/Screens/TipWindow.h"

#include "Engine/Core/Runtime.h"
#include "GameBase/UI/UIManager.h"
#include "Varkoss/Screens/ScreenRoot.h"

namespace Varkoss {

TipWindow* TipWindow::ShowTip(const std::string& text) {
    Engine::Runtime* rt = Engine::Runtime::TryCurrent();
    if (!rt) return nullptr;
    ScreenRoot::Ensure(*rt);
    auto* window = GameBase::UI::UIManager::Instance()->OpenWindow<TipWindow>();
    if (!window) return nullptr;
    if (Engine::UI::Text* label = window->tipInfo.Get()) label->text = text;
    return window;
}

void TipWindow::Awake() {
    UIWindow::Awake();
    // The listener holds a Ref, tested on each click, instead of a plain this.
    if (Engine::UI::Button* button = okBtn.Get())
        m_okListener = button->onClick.AddListener([self = Engine::Ref<TipWindow>(this)] {
            if (self) self->Close();
        });
}

void TipWindow::OnDestroy() {
    if (Engine::UI::Button* button = okBtn.Get()) button->onClick.RemoveListener(m_okListener);
    UIWindow::OnDestroy();
}

void TipWindow::OnMaskClick(Engine::PointerEventData&) {
    Close();
}

} // namespace Varkoss
