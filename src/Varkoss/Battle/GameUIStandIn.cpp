/*
 * Turns the battle's wave events into timed routines on a task queue and keeps what they show, a
 * digit and a warning flag, for others to poll. Awake registers the two handlers, each handler
 * enqueues its routines, and the routines write the state as battle time passes; OnDestroy undoes
 * the registration. The routines are static and hold a Ref to the screen, which they check before
 * each write, so their timing does not depend on the screen being open.
 */
#include "Varkoss/Battle/GameUIStandIn.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "GameBase/TaskQueueManager.h"
#include "Varkoss/Battle/ClassicMode.h"
#include "Varkoss/Battle/GameController.h"
#include "Varkoss/Battle/GameEvent.h"

namespace Varkoss {

GameUIStandIn* GameUIStandIn::Open() {
    if (GameUIStandIn* open = s_current.Get()) return open;
    Engine::Runtime* rt = Engine::Runtime::TryCurrent();
    if (!rt) return nullptr;
    Engine::SceneObject* obj = rt->CreateObject("GameUI");
    auto* ui = obj->AddComponent<GameUIStandIn>();
    s_current = ui;
    return ui;
}

void GameUIStandIn::Close() {
    GameUIStandIn* open = s_current.Get();
    // Cleared before the object is destroyed, so Current() is null from here on.
    s_current = nullptr;
    if (!open) return;
    if (Engine::Runtime* rt = Engine::Runtime::TryCurrent()) rt->Destroy(open->GetSceneObject());
}

void GameUIStandIn::Awake() {
    m_eventBus = GameBase::EventManager::Instance();
    m_eventBus->Register(GameEvent::OnNextWave,
                         GameBase::EventManager::EventDelegate(this, &GameUIStandIn::OnNextWave));
    m_eventBus->Register(GameEvent::OnBossWave,
                         GameBase::EventManager::EventDelegate(this, &GameUIStandIn::OnBossWave));
}

void GameUIStandIn::OnDestroy() {
    if (GameBase::EventManager* bus = m_eventBus.Get()) {
        bus->Unregister(GameEvent::OnNextWave,
                        GameBase::EventManager::EventDelegate(this, &GameUIStandIn::OnNextWave));
        bus->Unregister(GameEvent::OnBossWave,
                        GameBase::EventManager::EventDelegate(this, &GameUIStandIn::OnBossWave));
    }
    // Clears the reference only when it still points here; a screen opened after Close must not be
    // lost when the old one goes.
    if (s_current.Get() == this) s_current = nullptr;
}

void GameUIStandIn::OnNextWave(const GameBase::EventParams&) {
    // Five steps of one second of battle time each: the digits 5, 4, 3, 2, 1.
    const float t0 = GameController::GameTime();
    auto* queue = GameBase::TaskQueueManager::Instance();
    // Step k shows 6 - k until t0 + k. All deadlines count from one t0, so lateness does not add
    // up, and a step begun after its deadline does not wait.
    for (int k = 1; k <= COUNT_DOWN_STEPS; ++k)
        queue->Enqueue(ClassicMode::WAVE_COUNT_DOWN_QUEUE,
                       CountDownStep(Engine::Ref<GameUIStandIn>(this), t0 + static_cast<float>(k),
                                     COUNT_DOWN_STEPS + 1 - k));
}

void GameUIStandIn::OnBossWave(const GameBase::EventParams&) {
    GameBase::TaskQueueManager::Instance()->Enqueue(ClassicMode::WAVE_COUNT_DOWN_QUEUE,
                                                    BossWarningStep(Engine::Ref<GameUIStandIn>(this)));
}

Engine::Routine GameUIStandIn::CountDownStep(Engine::Ref<GameUIStandIn> ui, float until, int digit) {
    if (GameUIStandIn* shown = ui.Get()) shown->m_digit = digit;
    while (GameController::GameTime() < until)
        co_yield nullptr;
    // Only the last step clears the digit, so it does not fall to 0 between steps.
    if (digit == 1)
        if (GameUIStandIn* shown = ui.Get()) shown->m_digit = 0;
}

Engine::Routine GameUIStandIn::BossWarningStep(Engine::Ref<GameUIStandIn> ui) {
    // Taken inside the routine, so the warning's time counts from its own start and not from the
    // event.
    const float until = GameController::GameTime() + BOSS_WARNING_SEC;
    if (GameUIStandIn* shown = ui.Get()) shown->m_bossWarning = true;
    while (GameController::GameTime() < until)
        co_yield nullptr;
    if (GameUIStandIn* shown = ui.Get()) shown->m_bossWarning = false;
    co_yield nullptr;
}

} // namespace Varkoss
