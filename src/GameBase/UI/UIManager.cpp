/*
 * Finds or makes windows and panels, shows and hides them, and keeps the way back between windows.
 * Opening by class goes through FindOrCreate and then the element's own Open. Windows are tracked
 * twice: m_windowStack takes the pushed windows, while m_route is the path that Return walks back.
 * Hiding only clears the active flag, so a closed element stays in its dictionary for the next
 * open. The dictionaries and the route hold Refs, so whatever is destroyed with its scene reads as
 * null and is dropped at a later lookup.
 */
#include "GameBase/UI/UIManager.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/RectTransform.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Render/Screen.h"
#include "Engine/Resources/Template.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/UISystem.h"
#include "GameBase/Delegate.h"
#include "GameBase/ResourceManager.h"
#include "GameBase/UI/BlockRayCast.h"
#include "GameBase/UI/TouchEventHelper.h"
#include "GameBase/UI/UITemplate.h"

#include <algorithm>
#include <cmath>

namespace GameBase::UI {
namespace {

// Dark enough that the window plainly stands out from what lies behind it.
constexpr float kMaskAlpha = 190.0f / 255.0f;

// Stricter than dynamic_cast: an instance of a subclass does not count, because the dictionaries
// are keyed by the exact class.
bool IsExactly(const Engine::Component* c, std::type_index type) {
    return std::type_index(typeid(*c)) == type;
}

} // namespace

void UIManager::Awake() {
    if (!UIRoot) UIRoot = Engine::UI::UISystem::FindRoot(GetSceneObject()->GetRuntime());
    if (!UIRoot) Engine::Log::Error("无法找到UIRoot,请确认场景中是否存在Tag为UIRoot的对象");
}

Engine::SceneObject* UIManager::Root() {
    // A scene change takes the old root with it; the new scene brings its own.
    if (!UIRoot) UIRoot = Engine::UI::UISystem::FindRoot(GetSceneObject()->GetRuntime());
    return UIRoot.Get();
}

// ---- making windows and panels ------------------------------------------------------------

void UIManager::PrepareLayer(UIPanel* panel) {
    // Canvas and raycaster are added only when missing, so a template may bring its own, and
    // running this again adds nothing.
    Engine::SceneObject* obj = panel->GetSceneObject();
    auto* layer = obj->GetComponent<Engine::UI::Canvas>();
    if (!layer) layer = obj->AddComponent<Engine::UI::Canvas>();
    layer->overrideSorting = true;
    if (!obj->GetComponent<Engine::UI::GraphicRaycaster>()) obj->AddComponent<Engine::UI::GraphicRaycaster>();
}

// The cast to UIWindow is unchecked. Both callers test the panel with dynamic_cast before they
// pass isWindow as true.
void UIManager::Register(const UIClass& uiClass, UIPanel* panel, bool isWindow) {
    if (isWindow)
        m_windowDict[uiClass.type] = static_cast<UIWindow*>(panel);
    else
        m_panelDict[uiClass.type] = panel;
}

UIPanel* UIManager::AdoptFromScene(const UIClass& uiClass, bool isWindow) {
    Engine::SceneObject* root = Root();
    if (!root) return nullptr;
    std::vector<UIPanel*> placed;
    root->GetComponentsInChildren(placed);
    for (UIPanel* p : placed) {
        // An inactive or disabled element is passed over, so its class is then made from the
        // template.
        if (!IsExactly(p, uiClass.type) || !p->IsActiveAndEnabled()) continue;
        if (isWindow && !dynamic_cast<UIWindow*>(p)) continue;
        p->GetSceneObject()->SetActive(true);
        PrepareLayer(p);
        Register(uiClass, p, isWindow);
        return p;
    }
    return nullptr;
}

UIPanel* UIManager::CreateFromTemplate(const UIClass& uiClass, bool isWindow) {
    auto tmpl = ResourceManager::Instance()->Load<Engine::Template>(uiClass.resPath);
    if (!tmpl) {
        Engine::Log::Error((isWindow ? "无法找到需要实例化的窗口,路径:" : "无法找到需要实例化的面板,路径:") +
                           uiClass.resPath);
        return nullptr;
    }
    // The template must carry this very class: the instance is kept under it.
    if (!UITemplate::RootHas(*tmpl, uiClass.type)) {
        // Tested before Instantiate, so a template of the wrong class leaves no object behind.
        Engine::Log::Error(isWindow ? "需要实例化的对象中找不到UIWindow组件"
                                    : "需要实例化的对象中找不到UIPanel组件");
        return nullptr;
    }
    Engine::SceneObject* obj = Engine::Instantiate(*tmpl, Root());
    if (!obj) return nullptr; // a broken template, logged with its path
    UIPanel* panel = nullptr;
    // Looks at the root object's own components only; a match on a child does not count.
    for (auto& c : obj->Components())
        if (IsExactly(c.get(), uiClass.type)) {
            panel = dynamic_cast<UIPanel*>(c.get());
            break;
        }
    if (!panel || (isWindow && !dynamic_cast<UIWindow*>(panel))) {
        Engine::Log::Error(isWindow ? "需要实例化的对象中找不到UIWindow组件"
                                    : "需要实例化的对象中找不到UIPanel组件");
        // The instance already hangs under the root; left there it would stay in the scene with no
        // dictionary entry.
        GetSceneObject()->GetRuntime().Destroy(obj);
        return nullptr;
    }
    PrepareLayer(panel);
    Register(uiClass, panel, isWindow);
    return panel;
}

UIPanel* UIManager::FindOrCreate(const UIClass& uiClass, bool isWindow) {
    // The order keeps one instance per class: the registered one, then one placed in the scene,
    // and only then a new one. The getters also drop entries whose object is gone, which lets a
    // class be made again after a scene change.
    if (UIPanel* known = isWindow ? static_cast<UIPanel*>(GetWindow(uiClass.type)) : GetPanel(uiClass.type))
        return known;
    if (UIPanel* placed = AdoptFromScene(uiClass, isWindow)) return placed;
    return CreateFromTemplate(uiClass, isWindow);
}

// ---- windows ------------------------------------------------------------------------------

UIWindow* UIManager::OpenWindow(const UIClass& windowClass) {
    // The cast holds because, with isWindow true, FindOrCreate returns a checked window or null.
    auto* window = static_cast<UIWindow*>(FindOrCreate(windowClass, true));
    if (window) window->Open();
    return window;
}

void UIManager::OpenWindow(UIWindow* window) {
    if (!window) {
        Push(window); // reported there
        return;
    }
    window->GetSceneObject()->SetActive(true);
    Push(window);
    if (window->hasMask) window->ResetMask();
}

UIWindow* UIManager::GetWindow(std::type_index windowClass) {
    auto it = m_windowDict.find(windowClass);
    if (it == m_windowDict.end()) return nullptr;
    if (UIWindow* w = it->second.Get()) return w;
    m_windowDict.erase(it); // destroyed with its scene: made again on the next open
    return nullptr;
}

void UIManager::CloseWindow(UIWindow* window, bool removeStack) {
    if (!window) return;
    window->GetSceneObject()->SetActive(false);
    // Without removeStack the window is only hidden and keeps its place in the stack and the
    // route.
    if (removeStack) RemoveFromStack(window);
}

void UIManager::CloseAllWindow() {
    // Refs, not bare pointers: a window destroyed by an earlier Close in the loop reads as null
    // and is skipped.
    std::vector<Engine::Ref<UIWindow>> windows;
    for (auto& [type, ref] : m_windowDict)
        windows.push_back(ref);
    // A screen's Close may open or close others: walk a copy.
    for (auto& ref : windows)
        if (UIWindow* w = ref.Get()) w->Close();
    m_windowStack.Clear();
}

// ---- panels -------------------------------------------------------------------------------

UIPanel* UIManager::OpenPanel(const UIClass& panelClass) {
    UIPanel* panel = FindOrCreate(panelClass, false);
    if (panel) panel->Open();
    return panel;
}

void UIManager::OpenPanel(UIPanel* panel) {
    // Unlike a window, a panel opened here is not pushed on the stack or the route.
    if (panel) panel->GetSceneObject()->SetActive(true);
}

UIPanel* UIManager::GetPanel(std::type_index panelClass) {
    auto it = m_panelDict.find(panelClass);
    if (it == m_panelDict.end()) return nullptr;
    if (UIPanel* p = it->second.Get()) return p;
    m_panelDict.erase(it);
    return nullptr;
}

void UIManager::ClosePanel(UIPanel* panel) {
    if (panel) panel->GetSceneObject()->SetActive(false);
}

// ---- stack and route ----------------------------------------------------------------------

void UIManager::DropDestroyedFromRoute() {
    // Runs before the route is changed or measured, so that its last entry is a live window and
    // its size counts no dead ones.
    m_route.erase(std::remove_if(m_route.begin(), m_route.end(), [](auto& w) { return !w; }), m_route.end());
}

bool UIManager::RouteContains(const UIWindow* window) const {
    // Null is ruled out first, as it could otherwise match an entry whose window has been
    // destroyed.
    return window && std::find(m_route.begin(), m_route.end(), window) != m_route.end();
}

void UIManager::PopRouteUntilTop(const UIWindow* window) {
    // Leaves the window itself on top. Callers check RouteContains first, since a window that is
    // not there would empty the whole route.
    while (!m_route.empty() && m_route.back().Get() != window)
        m_route.pop_back();
}

void UIManager::Push(UIWindow* window) {
    m_windowStack.Push(window);
    if (!window) return;
    DropDestroyedFromRoute();
    // A window stands in the route at most once. With windows 1, 2, 3 in the route, pushing 4
    // gives 1, 2, 3, 4, while pushing 2 goes back to 1, 2.
    if (!RouteContains(window))
        m_route.emplace_back(window);
    else
        PopRouteUntilTop(window);
}

void UIManager::Push(std::type_index windowClass) {
    UIWindow* window = GetWindow(windowClass);
    if (!window) {
        Engine::Log::Warning(
            "无法将不是UIManager创建的窗口推至栈顶,请使用UIManager.Instance.OpenWindow<UIWindow>()");
        return;
    }
    // Only the stack is told; the route stays as it was.
    m_windowStack.Push(window);
}

void UIManager::RemoveFromStack(UIWindow* window) {
    m_windowStack.Remove(window);
    DropDestroyedFromRoute();
    if (!RouteContains(window)) return;
    // Whatever was opened after the window leaves the route too, and the first entry is kept. From
    // 1, 2, 3, removing 2 leaves 1; removing 1 also leaves 1.
    PopRouteUntilTop(window);
    if (m_route.size() > 1) m_route.pop_back();
}

UIWindow* UIManager::TurnToWindow(UIWindow* from, const UIClass& to) {
    auto* window = static_cast<UIWindow*>(FindOrCreate(to, true));
    if (window) TurnToWindow(from, window);
    return window;
}

void UIManager::TurnToWindow(UIWindow* from, UIWindow* to) {
    (void)from; // the route only needs where it goes
    // Changes the route alone: neither window is shown, hidden or pushed on the stack here.
    if (!to) return;
    DropDestroyedFromRoute();
    if (!RouteContains(to))
        m_route.emplace_back(to);
    else
        PopRouteUntilTop(to);
}

void UIManager::Return() {
    DropDestroyedFromRoute();
    if (m_route.empty()) return;
    Return(m_route.back().Get());
}

void UIManager::Return(UIWindow* current) {
    if (!current) return;
    DropDestroyedFromRoute();
    // A window outside the route has no previous one to open, so it is simply closed.
    if (!RouteContains(current)) {
        current->Close();
        return;
    }
    PopRouteUntilTop(current);
    // The first window of the route has nothing to go back to and stays open.
    if (m_route.size() <= 1) return;
    // Taken off before Close: if closing leads to RemoveFromStack, the window is no longer in the
    // route and nothing is popped twice. From 1, 2, 3, returning from 3 leaves 1, 2, closes 3 and
    // opens 2.
    m_route.pop_back();
    current->Close();
    if (UIWindow* previous = m_route.back().Get()) previous->Open();
}

void UIManager::GetRoute(std::vector<UIWindow*>& out) const {
    out.clear();
    for (auto& ref : m_route)
        if (UIWindow* w = ref.Get()) out.push_back(w);
}

size_t UIManager::RouteCount() const {
    return static_cast<size_t>(
        std::count_if(m_route.begin(), m_route.end(), [](auto& w) { return bool(w); }));
}

// ---- masks and focus ----------------------------------------------------------------------

void UIManager::FitMaskToScreen(Engine::RectTransform& rect, const Engine::UI::Canvas* layer) {
    // The screen in canvas units: a canvas scaled from its reference resolution would leave a
    // mask of screen pixels short of the edges on a screen smaller than the reference.
    float scale = 1.0f;
    if (layer) {
        // The layout is brought up to date first, so that the scale read next fits the present
        // screen.
        if (auto* ui = Engine::UI::UISystem::Of(layer->GetSceneObject()->GetRuntime())) ui->UpdateLayout();
        scale = layer->ScaleFactor();
    }
    // Written as a negation so that NaN, like zero and negative values, falls back to 1 before the
    // divisions.
    if (!(scale > 0.0f)) scale = 1.0f;
    const glm::ivec2 screen = Engine::Screen::Size();
    // Pixels divided by scale give canvas units: 1080 pixels at a scale of 0.75 are 1440 units, so
    // the half is 720 and the mask 1440 wide.
    const int halfW = static_cast<int>(std::ceil(screen.x / scale)) / 2;
    const int halfH = static_cast<int>(std::ceil(screen.y / scale)) / 2;
    rect.anchorMin = rect.anchorMax = {0.5f, 0.5f};
    rect.pivot = {0.5f, 0.5f};
    // Offsets (−half, −half) to (half, half): centred on the parent, twice the halves in size.
    rect.anchoredPosition = {0.0f, 0.0f};
    rect.sizeDelta = {2.0f * halfW, 2.0f * halfH};
}

Engine::UI::Canvas* UIManager::CreateMask(UIWindow* window) {
    if (!window) return nullptr;
    Engine::Runtime& rt = GetSceneObject()->GetRuntime();
    // As a child of the window, the mask is hidden and destroyed along with it.
    Engine::SceneObject* obj = rt.CreateObject("Mask", window->GetSceneObject());
    Engine::RectTransform& rect = obj->UseRectTransform();
    auto* block = obj->AddComponent<BlockRayCast>();
    block->color = Engine::Color{0.0f, 0.0f, 0.0f, kMaskAlpha};
    auto* touch = obj->AddComponent<TouchEventHelper>();
    touch->ClickEvent.Add(TouchEventHelper::PointerHandler(window, &UIWindow::OnMaskClick));
    auto* layer = obj->AddComponent<Engine::UI::Canvas>();
    layer->overrideSorting = true;
    obj->AddComponent<Engine::UI::GraphicRaycaster>();
    // Comes after the canvas is added, because its scale factor is read. The sorting order is not
    // set here; the canvas is returned to the caller.
    FitMaskToScreen(rect, layer);
    return layer;
}

void UIManager::SetFocus(UIElement* element) {
    UIElement* previous = CurFocus.Get();
    // Giving the focus to its present holder runs no callbacks.
    if (previous == element) return;
    if (previous) {
        previous->IsFocus = false;
        previous->OnLostFocus();
    }
    // Set after OnLostFocus, so during that callback CurFocus still names the old holder.
    CurFocus = element;
    if (element) {
        element->IsFocus = true;
        element->OnFocus();
    }
}

void UIManager::RemoveFocus() {
    UIElement* previous = CurFocus.Get();
    // Cleared before OnLostFocus, so a focus that the callback sets is not wiped out afterwards.
    CurFocus.Reset();
    if (previous) {
        previous->IsFocus = false;
        previous->OnLostFocus();
    }
}

} // namespace GameBase::UI
