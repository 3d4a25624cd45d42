#pragma once
#include "Engine/Core/Object.h"

#include <cstddef>
#include <list>
#include <vector>

namespace GameBase::UI {

class UIWindow;

/// The drawing order of open windows: a list from bottom to top of at most
/// UI_WINDOW_STACK_MAX_DEPTH (16) windows, the n-th from the bottom drawn at sorting order
/// n × UI_SORTING_ORDER_SPACE (100). Holds weak references: a destroyed window drops out.
class WindowStack {
public:
    /// Puts the window on top: an absent one is appended at order count × 100, one already in
    /// the list moves to the top and the list is renumbered. A full stack refuses (warning) and
    /// leaves the window's order as it was; a null window is an error.
    void Push(UIWindow* window);
    /// Takes the window out (nothing if absent) and renumbers the rest.
    void Remove(UIWindow* window);
    /// Takes out and returns the top window, or null when empty.
    UIWindow* Pop();
    /// The top window, or null.
    UIWindow* Peek() const;
    bool Contains(const UIWindow* window) const;
    void Clear() { m_list.clear(); }
    /// Numbers the shown windows from the bottom 1, 2, 3 … and gives each order number × 100,
    /// resetting its mask; hidden windows keep their order and are not counted.
    void ResortLayer();
    size_t Count() const;
    /// The windows from bottom to top.
    void GetWindows(std::vector<UIWindow*>& out) const;

private:
    void DropDestroyed();
    std::list<Engine::Ref<UIWindow>> m_list;
};

} // namespace GameBase::UI
