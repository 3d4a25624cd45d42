/*
 * Links each tab button to the page of the same index; m_wiring keeps the listener ids so that
 * OnDestroy can take them off.
 */
#include "GameBase/UI/TabsWidget.h"

#include "Engine/Core/Log.h"
#include "Engine/UI/Button.h"

namespace GameBase::UI {

void TabsWidget::Awake() {
    UIElement::Awake();
    if (contents.size() < tabsBtn.size()) Engine::Log::Warning("Contents didn't match the tabBtns");
    // Stops at the shorter list: with 4 buttons and 3 pages the fourth gets no listener. No page
    // is switched here, so the pages keep their own active state until the first click.
    for (size_t i = 0; i < tabsBtn.size() && i < contents.size(); ++i) {
        Engine::UI::Button* button = tabsBtn[i].Get();
        if (!button) continue;
        const int id =
            button->onClick.AddListener([self = Engine::Ref<TabsWidget>(this), page = contents[i]] {
                if (self) self->SwitchContent(page.Get());
            });
        m_wiring.push_back({button, id});
    }
}

void TabsWidget::SwitchContent(Engine::SceneObject* page) {
    for (auto& content : contents)
        if (Engine::SceneObject* obj = content.Get()) obj->SetActive(obj == page);
}

void TabsWidget::OnDestroy() {
    for (auto& w : m_wiring)
        if (Engine::UI::Button* button = w.button.Get()) button->onClick.RemoveListener(w.listener);
    m_wiring.clear();
    UIElement::OnDestroy();
}

} // namespace GameBase::UI
