#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Object.h"
#include "GameBase/UI/UIType.h"

namespace GameBase {
class EventManager;
}

namespace GameBase::UI {

class UIPanel;

/// Base of every UI component of the game. At creation it finds the panel it belongs to and
/// registers the event handlers its class declares (IDeclaresEventHandlers) with the event bus;
/// at destruction it unregisters them. Subclasses call the base Awake and OnDestroy first.
class UIElement : public Engine::Component {
public:
    /// Whether the UIManager gave this element the focus.
    bool IsFocus = false;
    /// The panel this element belongs to (itself for a panel), or null when it has none.
    Engine::Ref<UIPanel> ParentPanel;

    /// Whether its scene object is active (shown).
    bool Enable() const;
    void SetEnable(bool enable);

    virtual UIType Type() const { return UIType::Element; }
    void Awake() override;
    /// Called when the UIManager takes the focus away.
    virtual void OnLostFocus() {}
    /// Called when the UIManager gives this element the focus.
    virtual void OnFocus() {}
    /// Shows the element's data again; nothing in the base.
    virtual void Refresh() {}
    void OnDestroy() override;

private:
    /// The bus the handlers went to (null when the class declares none).
    Engine::Ref<EventManager> m_eventBus;
};

} // namespace GameBase::UI
