/*
 * Ties a click on the Button beside it to UIManager::Return or to the parent panel's Close, and
 * takes the listener off again on destruction.
 */
#include "GameBase/UI/CloseButton.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/UI/Button.h"
#include "GameBase/UI/UIManager.h"
#include "GameBase/UI/UIPanel.h"

namespace GameBase::UI {

void CloseButton::Awake() {
    UIElement::Awake();
    auto* button = GetSceneObject()->GetComponent<Engine::UI::Button>();
    if (!button) {
        Engine::Log::Warning("这个对象上找不到Button组件");
        return;
    }
    m_button = button;
    // The listener holds a Ref instead of a bare this, so a click that comes after this component
    // is destroyed finds null and does nothing.
    m_listener = button->onClick.AddListener([self = Engine::Ref<CloseButton>(this)] {
        if (self) self->OnClick();
    });
}

void CloseButton::OnClick() {
    if (IsReturn)
        UIManager::Instance()->Return();
    else if (UIPanel* panel = ParentPanel.Get())
        panel->Close();
}

void CloseButton::OnDestroy() {
    if (Engine::UI::Button* button = m_button.Get()) button->onClick.RemoveListener(m_listener);
    UIElement::OnDestroy();
}

} // namespace GameBase::UI
