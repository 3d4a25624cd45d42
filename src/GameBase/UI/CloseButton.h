#pragma once
#include "Engine/Core/Object.h"
#include "GameBase/UI/UIElement.h"

namespace Engine::UI {
class Button;
}

namespace GameBase::UI {

/// Wires the button on its own object: a click goes back along the route (IsReturn) or closes
/// the panel the button belongs to. Without a button it warns and does nothing.
class CloseButton : public UIElement {
public:
    /// Go back one window (UIManager::Return) instead of closing the parent panel.
    bool IsReturn = false;

    void Awake() override;
    void OnDestroy() override;

    template <class V> void VisitFields(V& v) { v("IsReturn", IsReturn); }

private:
    void OnClick();
    Engine::Ref<Engine::UI::Button> m_button;
    int m_listener = 0;
};

} // namespace GameBase::UI
