/*
 * Hands showing and hiding to the UIManager instance, and pins a panel above or below the window
 * stack by writing the sorting order of the canvas on its own object.
 */
#include "GameBase/UI/UIPanel.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/UI/Canvas.h"
#include "GameBase/BaseConst.h"
#include "GameBase/UI/UIManager.h"

namespace GameBase::UI {

UIPanel::~UIPanel() = default;

void UIPanel::Close() {
    UIManager::Instance()->ClosePanel(this);
}

void UIPanel::Open() {
    UIManager::Instance()->OpenPanel(this);
}

void UIPanel::SetToTop(int order) {
    if (order < 0) {
        Engine::Log::Warning("设置顶部面板,order需要大于0");
        return;
    }
    // Order 5 becomes 1705, above the 1600 that the sixteenth stacked window gets.
    SetSortingOrder(order + BaseConst::UI_SORTING_ORDER_SPACE * (BaseConst::UI_WINDOW_STACK_MAX_DEPTH + 1));
}

void UIPanel::SetToBottom(int order) {
    if (order > 0) {
        Engine::Log::Warning("设置底部面板,order需要小于0");
        // Order 30 turns into -30 and ends at -130, under the first window at 100 and its mask at
        // 99.
        order = -order;
    }
    SetSortingOrder(order - BaseConst::UI_SORTING_ORDER_SPACE);
}

void UIPanel::SetSortingOrder(int order) {
    if (Engine::UI::Canvas* layer = Layer()) layer->sortingOrder = order;
}

int UIPanel::SortingOrder() const {
    const Engine::UI::Canvas* layer = Layer();
    return layer ? layer->sortingOrder : 0;
}

Engine::UI::Canvas* UIPanel::Layer() const {
    return GetSceneObject()->GetComponent<Engine::UI::Canvas>();
}

} // namespace GameBase::UI
