#pragma once
#include "Engine/Core/Object.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Text.h"
#include "GameBase/LocalAsset.h"
#include "GameBase/UI/UIWindow.h"

#include <functional>
#include <string>

namespace Varkoss {

/// The game's yes/no question: confirm or cancel closes the window, then tells the caller
/// which it was. A second question while it is open replaces the texts and the callback.
class ConfirmWindow : public GameBase::UI::UIWindow {
public:
    static constexpr GameBase::ResourceAttribute Resource{"Prefab/UI/Windows/ConfirmWindow"};
    using Callback = std::function<void(bool)>;

    Engine::Ref<Engine::UI::Button> confirmBtn;
    Engine::Ref<Engine::UI::Button> cancelBtn;
    Engine::Ref<Engine::UI::Text> titleText;
    Engine::Ref<Engine::UI::Text> contentText;
    Engine::Ref<Engine::UI::Text> confirmBtnText;
    Engine::Ref<Engine::UI::Text> cancelBtnText;

    /// Opens the window with these texts; null when it cannot be made.
    static ConfirmWindow* ShowConfirmInfo(const std::string& content, const std::string& title,
                                          Callback callback = {}, const std::string& confirmText = "OK",
                                          const std::string& cancelText = "Cancel");

    void OnConfirmClick();
    void OnCancelClick();

    void Awake() override;
    void OnDestroy() override;

    template <class V> void VisitFields(V& v) {
        UIWindow::VisitFields(v);
        v("confirmBtn", confirmBtn);
        v("cancelBtn", cancelBtn);
        v("titleText", titleText);
        v("contentText", contentText);
        v("confirmBtnText", confirmBtnText);
        v("cancelBtnText", cancelBtnText);
    }

private:
    /// Closes, then answers; the callback may ask the next question.
    void Answer(bool confirmed);
    Callback m_callback;
    int m_confirmListener = 0;
    int m_cancelListener = 0;
};

} // namespace Varkoss
