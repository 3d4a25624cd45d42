/*
 * Asks a yes/no question and reports the answer through a callback. ShowConfirmInfo opens the
 * window, fills its labels and stores the callback; either button then leads to Answer, which
 * closes the window and passes on true or false. One callback is held at a time, and it is used at
 * most once.
 */
#include "Varkoss/Screens/ConfirmWindow.h"

#include "Engine/Core/Runtime.h"
#include "GameBase/UI/UIManager.h"
#include "Varkoss/Screens/ScreenRoot.h"

namespace Varkoss {

ConfirmWindow* ConfirmWindow::ShowConfirmInfo(const std::string& content, const std::string& title,
                                              Callback callback, const std::string& confirmText,
                                              const std::string& cancelText) {
    Engine::Runtime* rt = Engine::Runtime::TryCurrent();
    if (!rt) return nullptr;
    ScreenRoot::Ensure(*rt);
    auto* window = GameBase::UI::UIManager::Instance()->OpenWindow<ConfirmWindow>();
    if (!window) return nullptr;
    // Each label is optional: one that is not bound is skipped, and the question still works.
    if (Engine::UI::Text* label = window->contentText.Get()) label->text = content;
    if (Engine::UI::Text* label = window->titleText.Get()) label->text = title;
    if (Engine::UI::Text* label = window->confirmBtnText.Get()) label->text = confirmText;
    if (Engine::UI::Text* label = window->cancelBtnText.Get()) label->text = cancelText;
    window->m_callback = std::move(callback);
    return window;
}

void ConfirmWindow::Awake() {
    UIWindow::Awake();
    // A Ref and not a bare this, so a listener that outlives the window finds it gone.
    Engine::Ref<ConfirmWindow> self(this);
    if (Engine::UI::Button* button = confirmBtn.Get())
        m_confirmListener = button->onClick.AddListener([self] {
            if (self) self->OnConfirmClick();
        });
    if (Engine::UI::Button* button = cancelBtn.Get())
        m_cancelListener = button->onClick.AddListener([self] {
            if (self) self->OnCancelClick();
        });
}

void ConfirmWindow::OnDestroy() {
    // The ids from Awake are needed to take off exactly this window's listeners.
    if (Engine::UI::Button* button = confirmBtn.Get()) button->onClick.RemoveListener(m_confirmListener);
    if (Engine::UI::Button* button = cancelBtn.Get()) button->onClick.RemoveListener(m_cancelListener);
    UIWindow::OnDestroy();
}

void ConfirmWindow::OnConfirmClick() {
    Answer(true);
}

void ConfirmWindow::OnCancelClick() {
    Answer(false);
}

void ConfirmWindow::Answer(bool confirmed) {
    // Taken out first: an answer that asks again gets its own callback, not this one back.
    Callback callback = std::move(m_callback);
    // A moved-from std::function may still hold something, so it is emptied explicitly.
    m_callback = {};
    // Closing comes before the call; the other way round, it would shut a question that the
    // callback has just opened.
    Close();
    // The callback is optional, for messages whose answer does not matter.
    if (callback) callback(confirmed);
}

} // namespace Varkoss
