#pragma once
#include "GameBase/UI/UIElement.h"

namespace Engine::UI {
class Canvas;
}

namespace GameBase::UI {

/// A screen part shown and hidden by itself, not stacked: it can be pinned above or below every
/// stacked window. Made by UIManager::OpenPanel from its template, one instance per class.
/// Its drawing layer is the canvas on its own object (the UIManager adds one when it makes it).
class UIPanel : public UIElement {
public:
    ~UIPanel() override = 0;

    UIType Type() const override { return UIType::Panel; }
    /// Hides the panel (UIManager::ClosePanel). Screens override it to animate, then call this.
    virtual void Close();
    /// Shows the panel (UIManager::OpenPanel). Screens override it to animate, then call this.
    virtual void Open();

    /// Above every stacked window: sorting order `order` + 100 × (16 + 1). A negative order is
    /// refused with a warning.
    void SetToTop(int order);
    /// Below every stacked window: sorting order `order` − 100; a positive order is negated
    /// (with a warning).
    void SetToBottom(int order);
    /// Sets the drawing layer's sorting order; nothing when the panel has no layer yet.
    void SetSortingOrder(int order);
    /// The drawing layer's sorting order, 0 without a layer.
    int SortingOrder() const;
    /// The drawing layer (borrowed; lives with the panel's object), or null.
    Engine::UI::Canvas* Layer() const;
};

} // namespace GameBase::UI
