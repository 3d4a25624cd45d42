/*
 * Works out the window class once in Awake, from the root of the template, and opens it through
 * the UIManager on a click. A class found opens its window, no template at all shows the tip, and
 * a template without a window component opens nothing, its error having been logged in Awake.
 */
#include "GameBase/UI/OpenWindowButton.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Resources/TypeRegistry.h"
#include "Engine/UI/Button.h"
#include "GameBase/UI/ShortTip.h"
#include "GameBase/UI/UIManager.h"
#include "GameBase/UI/UITemplate.h"

namespace GameBase::UI {

void OpenWindowButton::Awake() {
    UIElement::Awake();
    // No template: the window it names is not in this build yet; a click says so.
    const Engine::TypeInfo* windowType = OpenWindow ? UITemplate::RootWindowType(*OpenWindow) : nullptr;
    if (windowType)
        // The template in hand is where this window comes from.
        m_windowClass = UIClass{windowType->type, windowType->name, OpenWindow->ResourcePath()};
    else if (OpenWindow)
        Engine::Log::Error("预制体上找不到UIWindow组件");
    auto* button = GetSceneObject()->GetComponent<Engine::UI::Button>();
    if (!button) {
        Engine::Log::Warning("这个对象上找不到Button组件!");
        return;
    }
    m_button = button;
    m_listener = button->onClick.AddListener([self = Engine::Ref<OpenWindowButton>(this)] {
        if (self) self->OnClick();
    });
}

void OpenWindowButton::OnClick() {
    UIPanel* parent = ParentPanel.Get();
    // The parent closes before the new window is opened. Only a parent of type Window is closed; a
    // button on a plain panel leaves that panel open.
    if (closeParent && parent && parent->Type() == UIType::Window) parent->Close();
    if (m_windowClass)
        UIManager::Instance()->OpenWindow(*m_windowClass);
    else if (!OpenWindow)
        ShortTip::Show(COMING_SOON_TEXT);
}

void OpenWindowButton::OnDestroy() {
    if (Engine::UI::Button* button = m_button.Get()) button->onClick.RemoveListener(m_listener);
    UIElement::OnDestroy();
}

} // namespace GameBase::UI
