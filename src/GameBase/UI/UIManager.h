#pragma once
#include "Engine/Core/Object.h"
#include "Engine/Core/SceneObject.h"
#include "GameBase/ManagerBase.h"
#include "GameBase/UI/UIClass.h"
#include "GameBase/UI/UIElement.h"
#include "GameBase/UI/UIPanel.h"
#include "GameBase/UI/UIWindow.h"
#include "GameBase/UI/WindowStack.h"

#include <map>
#include <typeindex>
#include <vector>

namespace Engine {
class RectTransform;
namespace UI {
class Canvas;
}
} // namespace Engine

namespace GameBase::UI {

/// Makes every window and panel the first time it is asked for (from a template, or adopting
/// one already placed under the UI root), keeps one instance per class for the whole run, and
/// shows and hides them. Open windows are stacked by drawing order (WindowStack); the route
/// remembers the windows the player walked through so that Return goes back one step.
/// Windows and panels returned are borrowed: they live under the UI root, never destroyed by
/// the manager. Misuse is logged and skipped. Main thread only.
class UIManager : public ManagerBase<UIManager> {
public:
    /// Parent of every window and panel instance: set in the scene, else the object tagged "UIRoot".
    Engine::Ref<Engine::SceneObject> UIRoot;
    /// The element holding the focus, or null.
    Engine::Ref<UIElement> CurFocus;

    void Awake() override;

    // ---- windows ---------------------------------------------------------------------------
    /// Finds or makes the window of class T and opens it (its Open); null when it cannot be made.
    template <class T> T* OpenWindow() {
        static_assert(std::is_base_of_v<UIWindow, T>);
        return dynamic_cast<T*>(OpenWindow(UIClass::Of<T>()));
    }
    UIWindow* OpenWindow(const UIClass& windowClass);
    /// Shows the window, puts it on top of the stack and the route, and resets its mask.
    /// What UIWindow::Open calls.
    void OpenWindow(UIWindow* window);
    /// The registered window of class T, or null; never makes one.
    template <class T> T* GetWindow() { return dynamic_cast<T*>(GetWindow(std::type_index(typeid(T)))); }
    UIWindow* GetWindow(std::type_index windowClass);
    /// Closes (its Close) the registered window of class T, if any.
    template <class T> void CloseWindow() {
        if (UIWindow* w = GetWindow(std::type_index(typeid(T)))) w->Close();
    }
    /// Hides the window; with `removeStack` also takes it off the stack and the route.
    /// What UIWindow::Close calls.
    void CloseWindow(UIWindow* window, bool removeStack = true);
    /// Closes every registered window and empties the stack.
    void CloseAllWindow();

    // ---- panels ----------------------------------------------------------------------------
    template <class T> T* OpenPanel() { return dynamic_cast<T*>(OpenPanel(UIClass::Of<T>())); }
    UIPanel* OpenPanel(const UIClass& panelClass);
    /// Shows the panel. What UIPanel::Open calls.
    void OpenPanel(UIPanel* panel);
    template <class T> T* GetPanel() { return dynamic_cast<T*>(GetPanel(std::type_index(typeid(T)))); }
    UIPanel* GetPanel(std::type_index panelClass);
    template <class T> void ClosePanel() {
        if (UIPanel* p = GetPanel(std::type_index(typeid(T)))) p->Close();
    }
    /// Hides the panel. What UIPanel::Close calls.
    void ClosePanel(UIPanel* panel);
    /// Does nothing: panels are closed one by one.
    void CloseAllPanel() {}

    // ---- stack and route -------------------------------------------------------------------
    /// Window stack push, then the route: an absent window is pushed on it, a present one has
    /// the windows above it popped off.
    void Push(UIWindow* window);
    /// Pushes the registered window of that class on the stack only (not the route).
    void Push(std::type_index windowClass);
    /// Takes the window off the stack and off the route with everything above it; the bottom
    /// entry of the route stays.
    void RemoveFromStack(UIWindow* window);
    /// Finds or makes the target window and records it on the route; shows and hides nothing.
    template <class T> T* TurnToWindow(UIWindow* from) {
        return dynamic_cast<T*>(TurnToWindow(from, UIClass::Of<T>()));
    }
    UIWindow* TurnToWindow(UIWindow* from, const UIClass& to);
    void TurnToWindow(UIWindow* from, UIWindow* to);
    /// Steps back from the window on top of the route; nothing when the route is empty.
    void Return();
    /// Closes `current` and opens the window before it on the route. Not on the route: only
    /// closes it. The last entry of the route never goes.
    void Return(UIWindow* current);

    // ---- masks and focus -------------------------------------------------------------------
    /// Builds the window's mask under it and returns its drawing layer (borrowed, lives with
    /// the window); null without a window.
    Engine::UI::Canvas* CreateMask(UIWindow* window);
    /// Sizes a mask rectangle (centre anchors) to cover the screen around its parent's centre,
    /// in the units of the canvas `layer` belongs to (whole units, halves rounded down).
    static void FitMaskToScreen(Engine::RectTransform& rect, const Engine::UI::Canvas* layer);
    /// Takes the focus from the element holding it (its OnLostFocus) and gives it to `element`.
    void SetFocus(UIElement* element);
    /// Takes the focus away (OnLostFocus); no element holds it afterwards.
    void RemoveFocus();
    bool IsFocusOnUI() const { return static_cast<bool>(CurFocus); }

    // ---- inspection ------------------------------------------------------------------------
    const WindowStack& GetWindowStack() const { return m_windowStack; }
    WindowStack& GetWindowStack() { return m_windowStack; }
    /// The route from its first entry to its top.
    void GetRoute(std::vector<UIWindow*>& out) const;
    size_t RouteCount() const;

private:
    /// The registered instance, else one found under the UI root, else a new one from the
    /// template; null (logged) when it cannot be made.
    UIPanel* FindOrCreate(const UIClass& uiClass, bool isWindow);
    UIPanel* AdoptFromScene(const UIClass& uiClass, bool isWindow);
    UIPanel* CreateFromTemplate(const UIClass& uiClass, bool isWindow);
    /// Gives the panel its own overriding drawing layer and a pointer-hit receiver.
    static void PrepareLayer(UIPanel* panel);
    void Register(const UIClass& uiClass, UIPanel* panel, bool isWindow);
    Engine::SceneObject* Root();

    bool RouteContains(const UIWindow* window) const;
    void PopRouteUntilTop(const UIWindow* window);
    void DropDestroyedFromRoute();

    std::map<std::type_index, Engine::Ref<UIWindow>> m_windowDict;
    std::map<std::type_index, Engine::Ref<UIPanel>> m_panelDict;
    WindowStack m_windowStack;
    std::vector<Engine::Ref<UIWindow>> m_route;
};

} // namespace GameBase::UI
