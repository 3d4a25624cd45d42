/*
 * Slides windows in and out as tasks on the shared UI queue. An opening window starts one screen
 * width to the side, slides to the centre at small scale and then grows; a closing one shrinks,
 * then leaves on the other side. With a width of 1000, x goes from 1000 to 0 and later to -1000.
 * The caller's open runs before the first tween, its close after the last.
 */
#include "Varkoss/Screens/WindowSlide.h"

#include "Engine/Core/RectTransform.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/UI/UISystem.h"
#include "GameBase/BaseConst.h"
#include "GameBase/TaskQueueManager.h"
#include "GameBase/Tool/Tween/TweenExt.h"
#include "GameBase/UI/UIManager.h"

#include <memory>

namespace Varkoss {

namespace {

using GameBase::Tool::Tween::Tweener;
using GameBase::Tool::Tween::TweenExt;

// Waits for a tween to end (finished, or its window gone).
Engine::Routine Await(std::shared_ptr<Tweener> tween) {
    // A null tween ends the wait at once, and the target check keeps a vanished window from
    // holding up the queue.
    while (tween && !tween->IsFinish() && tween->Target())
        co_yield nullptr;
}

Engine::Routine OpenSteps(Engine::Ref<GameBase::UI::UIWindow> window, std::function<void()> open) {
    if (!window) co_return;
    // QueueOpen may have left the window inactive and these steps never activate it, so open has
    // to.
    open();
    // The callback or a wait may have ended the window, so the Ref is tested again after each.
    if (!window) co_return;
    Engine::Transform& t = window->GetSceneObject()->GetTransform();
    t.localScale = glm::vec3(WindowSlide::SMALL_SCALE);
    co_yield Await(TweenExt::DoAnchoredPos(t, {0.0f, 0.0f}, WindowSlide::SLIDE_SEC));
    if (!window) co_return;
    co_yield Await(TweenExt::DoScale(window->GetSceneObject()->GetTransform(), 1.0f, WindowSlide::SCALE_SEC));
}

Engine::Routine CloseSteps(Engine::Ref<GameBase::UI::UIWindow> window, std::function<void()> close) {
    if (!window) co_return;
    co_yield Await(TweenExt::DoScale(window->GetSceneObject()->GetTransform(), WindowSlide::SMALL_SCALE,
                                     WindowSlide::SCALE_SEC));
    if (!window) co_return;
    const float width = WindowSlide::ScreenWidth(*window);
    co_yield Await(TweenExt::DoAnchoredPos(window->GetSceneObject()->GetTransform(), {-width, 0.0f},
                                           WindowSlide::SLIDE_SEC));
    // The callback is dropped if the window went away during the slide.
    if (window) close();
}

} // namespace

float WindowSlide::ScreenWidth(const GameBase::UI::UIWindow& window) {
    // A window opened before the first frame's layout would read the root's unsized rectangle.
    if (auto* ui = Engine::UI::UISystem::Of(window.GetSceneObject()->GetRuntime())) ui->UpdateLayout();
    const Engine::SceneObject* parent = window.GetSceneObject()->Parent();
    const Engine::RectTransform* rect = parent ? parent->GetRectTransform() : nullptr;
    // Without a parent rectangle the width is 0, and the window does not move sideways.
    return rect ? rect->Size().x : 0.0f;
}

bool WindowSlide::QueueOpen(GameBase::UI::UIWindow& window, std::function<void()> open) {
    // A window just made from its template is active: it stays out of sight until its turn.
    if (!GameBase::UI::UIManager::Instance()->GetWindowStack().Contains(&window))
        window.GetSceneObject()->SetActive(false);
    // Placed when queued, not when its turn comes, so the slide starts from the width measured
    // now.
    if (Engine::RectTransform* rect = window.GetSceneObject()->GetRectTransform())
        rect->anchoredPosition = {ScreenWidth(window), 0.0f};
    return GameBase::TaskQueueManager::Instance()->Enqueue(
        GameBase::BaseConst::UI_TASK_QUEUE,
        OpenSteps(Engine::Ref<GameBase::UI::UIWindow>(&window), std::move(open)));
}

bool WindowSlide::QueueClose(GameBase::UI::UIWindow& window, std::function<void()> close) {
    return GameBase::TaskQueueManager::Instance()->Enqueue(
        GameBase::BaseConst::UI_TASK_QUEUE,
        CloseSteps(Engine::Ref<GameBase::UI::UIWindow>(&window), std::move(close)));
}

bool WindowSlide::Busy() {
    // Counts every task on the shared queue, not just slides.
    return GameBase::TaskQueueManager::Instance()->TaskCount(GameBase::BaseConst::UI_TASK_QUEUE) > 0;
}

} // namespace Varkoss
