/*
 * Toggles the body and the shoot module together each time the battle clock passes a randomly
 * drawn moment.
 */
#include "Varkoss/Enemy/EnemyHideAndSeekModule.h"

#include "Engine/Core/Random.h"
#include "Varkoss/Enemy/ModuleOfKind.h"
#include "Varkoss/World/GameWorld.h"

#include <algorithm>

namespace Varkoss {

float EnemyHideAndSeekModule::Time() {
    return GameWorld::GameTime();
}

void EnemyHideAndSeekModule::Init(const InitParams& param) {
    (void)param;
    m_shootModule = ModuleOfKind(*Dock(), ModuleType::CreatureShootModule);
    const EnemyData* data = Dock()->Data.get();
    hideDelayMin = data ? data->GetFloat("HideDelayMin") : 0.0f;
    hideDelayMax = data ? data->GetFloat("HideDelayMax") : 0.0f;
}

void EnemyHideAndSeekModule::Update() {
    if (Time() <= m_nextActionTime) return;
    Engine::SceneObject* body = Dock()->body.Get();
    // A missing body leaves the timer as it is, so the check repeats on the next Update.
    if (!body) return;
    const bool visible = !body->ActiveSelf();
    body->SetActive(visible);
    if (m_shootModule) m_shootModule->SetEnable(visible);
    // Ordering the bounds accepts a record that has them swapped: 5 and 2 still draw between 2 and
    // 5.
    m_nextActionTime = Time() + Engine::Random::Range(std::min(hideDelayMin, hideDelayMax),
                                                      std::max(hideDelayMin, hideDelayMax));
}

} // namespace Varkoss
