#pragma once
#include "Engine/Core/Object.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/UI/Button.h"
#include "GameBase/UI/UIElement.h"

#include <vector>

namespace GameBase::UI {

/// A row of tab buttons over pages: button i shows page i and hides the others. Buttons without
/// a page do nothing (warned at creation).
class TabsWidget : public UIElement {
public:
    /// The pages, paired with the buttons by index.
    std::vector<Engine::Ref<Engine::SceneObject>> contents;
    std::vector<Engine::Ref<Engine::UI::Button>> tabsBtn;

    /// Shows exactly `page` among the pages (null hides them all).
    void SwitchContent(Engine::SceneObject* page);

    void Awake() override;
    void OnDestroy() override;

    template <class V> void VisitFields(V& v) {
        v("contents", contents);
        v("tabsBtn", tabsBtn);
    }

private:
    struct Wiring {
        Engine::Ref<Engine::UI::Button> button;
        int listener;
    };
    std::vector<Wiring> m_wiring;
};

} // namespace GameBase::UI
