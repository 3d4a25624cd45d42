#pragma once
#include "Engine/Core/Object.h"
#include "GameBase/UI/UIPanel.h"

namespace Engine {
struct PointerEventData;
}

namespace GameBase::UI {

/// A screen on the window stack: the last opened draws on top, and the route remembers the way
/// the player came for "return". With `hasMask` a dark full-screen layer lies just under the
/// window, swallows touches and reports a tap to OnMaskClick.
class UIWindow : public UIPanel {
public:
    ~UIWindow() override = 0;

    /// Whether the window gets a modal mask (set per template).
    bool hasMask = false;
    /// The mask's drawing layer, made on first need; null until then.
    Engine::Ref<Engine::UI::Canvas> mask;

    UIType Type() const override { return UIType::Window; }
    /// Shows the window on top of the stack (UIManager::OpenWindow).
    void Open() override;
    /// Hides the window and takes it off the stack (UIManager::CloseWindow).
    void Close() override;
    /// Called when the route turns to this window; nothing in the base.
    virtual void TurnToWindow() {}
    /// Called on a tap on the mask; nothing in the base. Transient event: do not store it.
    virtual void OnMaskClick(Engine::PointerEventData& eventData) { (void)eventData; }
    /// Makes the mask if needed, shows it and puts it one sorting order under the window.
    void ResetMask();

    template <class V> void VisitFields(V& v) { v("hasMask", hasMask); }
};

} // namespace GameBase::UI
