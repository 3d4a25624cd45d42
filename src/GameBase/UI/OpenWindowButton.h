#pragma once
#include "Engine/Core/Object.h"
#include "Engine/Resources/Resources.h"
#include "Engine/Resources/Template.h"
#include "GameBase/UI/UIClass.h"
#include "GameBase/UI/UIElement.h"

#include <memory>
#include <optional>

namespace Engine::UI {
class Button;
}

namespace GameBase::UI {

/// Wires the button on its own object to open a window: the window class is the UIWindow
/// component of the template chosen in `OpenWindow`. With `closeParent`, the window the button
/// sits in closes first. Without the template (a window still to come) a click shows the short
/// tip COMING_SOON_TEXT instead.
class OpenWindowButton : public UIElement {
public:
    static constexpr const char* COMING_SOON_TEXT = "敬请期待";

    /// The template of the window to open (a resource path in templates).
    std::shared_ptr<Engine::Template> OpenWindow;
    /// Close the parent window before opening.
    bool closeParent = false;

    /// The window class taken from the template at creation; empty when it has no UIWindow.
    const std::optional<UIClass>& WindowClass() const { return m_windowClass; }

    void Awake() override;
    void OnDestroy() override;

    template <class V> void VisitFields(V& v) {
        v("OpenWindow", OpenWindow);
        v("closeParent", closeParent);
    }

private:
    void OnClick();
    std::optional<UIClass> m_windowClass;
    Engine::Ref<Engine::UI::Button> m_button;
    int m_listener = 0;
};

} // namespace GameBase::UI
