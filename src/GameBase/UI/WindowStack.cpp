/*
 * Keeps open windows in a list whose back is the top, and turns list position into sorting orders.
 * Entries whose window was destroyed are purged by the mutating calls Push, Remove and Pop, while
 * the const queries step over them.
 */
#include "GameBase/UI/WindowStack.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/SceneObject.h"
#include "GameBase/BaseConst.h"
#include "GameBase/UI/UIWindow.h"

#include <algorithm>
#include <string>

namespace GameBase::UI {

void WindowStack::DropDestroyed() {
    m_list.remove_if([](const Engine::Ref<UIWindow>& w) { return !w; });
}

void WindowStack::Push(UIWindow* window) {
    if (!window) {
        Engine::Log::Error("推至栈顶的值不能为空");
        return;
    }
    // Purging first keeps dead entries from using up the depth limit or inflating the size used
    // for the new order.
    DropDestroyed();
    auto it = std::find(m_list.begin(), m_list.end(), window);
    if (it != m_list.end()) {
        // Splicing relinks the existing node at the back, so the window never appears twice.
        m_list.splice(m_list.end(), m_list, it);
        ResortLayer();
        return;
    }
    if (m_list.size() < static_cast<size_t>(BaseConst::UI_WINDOW_STACK_MAX_DEPTH)) {
        m_list.push_back(window);
        // Hidden windows count here, unlike in ResortLayer: with three entries already listed, the
        // new one gets 400 even if one is hidden.
        window->SetSortingOrder(static_cast<int>(m_list.size()) * BaseConst::UI_SORTING_ORDER_SPACE);
        return;
    }
    Engine::Log::Warning("窗口栈已满,栈中最多允许容纳" +
                         std::to_string(BaseConst::UI_WINDOW_STACK_MAX_DEPTH) + "个窗口");
}

void WindowStack::Remove(UIWindow* window) {
    m_list.remove_if([window](const Engine::Ref<UIWindow>& w) { return !w || w.Get() == window; });
    // Closes the gap: with windows at 100, 200 and 300 all shown, removing the middle one moves
    // the last to 200.
    ResortLayer();
}

UIWindow* WindowStack::Pop() {
    DropDestroyed();
    if (m_list.empty()) return nullptr;
    UIWindow* top = m_list.back().Get();
    m_list.pop_back();
    return top;
}

UIWindow* WindowStack::Peek() const {
    for (auto it = m_list.rbegin(); it != m_list.rend(); ++it)
        if (UIWindow* w = it->Get()) return w;
    return nullptr;
}

bool WindowStack::Contains(const UIWindow* window) const {
    return window && std::find(m_list.begin(), m_list.end(), window) != m_list.end();
}

void WindowStack::ResortLayer() {
    int number = 0;
    for (auto& ref : m_list) {
        UIWindow* w = ref.Get();
        if (!w || !w->GetSceneObject()->ActiveSelf()) continue;
        w->SetSortingOrder(++number * BaseConst::UI_SORTING_ORDER_SPACE);
        // Must follow the new order, because the mask derives its own from it.
        if (w->hasMask) w->ResetMask();
    }
}

size_t WindowStack::Count() const {
    return static_cast<size_t>(std::count_if(m_list.begin(), m_list.end(), [](auto& w) { return bool(w); }));
}

void WindowStack::GetWindows(std::vector<UIWindow*>& out) const {
    out.clear();
    for (auto& ref : m_list)
        if (UIWindow* w = ref.Get()) out.push_back(w);
}

} // namespace GameBase::UI
