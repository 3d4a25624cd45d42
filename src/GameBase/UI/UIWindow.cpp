/*
 * Forwards opening and closing to the UIManager instance and keeps the mask fitted and ordered
 * just under its window.
 */
#include "GameBase/UI/UIWindow.h"

#include "Engine/Core/RectTransform.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/UI/Canvas.h"
#include "GameBase/UI/UIManager.h"

namespace GameBase::UI {

UIWindow::~UIWindow() = default;

void UIWindow::Open() {
    UIManager::Instance()->OpenWindow(this);
}

void UIWindow::Close() {
    UIManager::Instance()->CloseWindow(this, true);
}

void UIWindow::ResetMask() {
    if (!mask) mask = UIManager::Instance()->CreateMask(this);
    Engine::UI::Canvas* layer = mask.Get();
    if (!layer) return;
    Engine::SceneObject* obj = layer->GetSceneObject();
    obj->SetActive(true);
    // The screen may have changed size or orientation since the mask was made.
    if (Engine::RectTransform* rect = obj->GetRectTransform()) UIManager::FitMaskToScreen(*rect, Layer());
    // The window's own order must be set before this runs: at 300 the mask gets 299, still above a
    // window at 200.
    layer->sortingOrder = SortingOrder() - 1;
}

} // namespace GameBase::UI
