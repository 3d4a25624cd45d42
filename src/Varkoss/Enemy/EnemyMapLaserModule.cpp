/*
 * Init fixes the leaving time and starts a routine that turns the emplacement by its position;
 * Update then compares the battle clock with that time and calls "Dead" on the dock.
 */
#include "Varkoss/Enemy/EnemyMapLaserModule.h"

#include "Varkoss/Enemy/EnemyBattleLink.h"
#include "Varkoss/World/GameWorld.h"

#include <glm/gtc/quaternion.hpp>

namespace Varkoss {

float EnemyMapLaserModule::FacingAngle(const glm::vec2& p, const glm::vec2& e) {
    // x is tested before y, so a corner counts as a side: (12, 9) on extends (10, 8) gives 90,
    // which points the up axis left, into the map.
    if (p.x > e.x) return 90.0f;
    if (p.x < -e.x) return -90.0f;
    if (p.y > e.y) return 180.0f;
    return 0.0f;
}

void EnemyMapLaserModule::Init(const InitParams& param) {
    (void)param;
    m_turned = false;
    // Without a record the time is already up once the clock moves on.
    m_despawnTime = GameWorld::GameTime() + (Dock()->Data ? Dock()->Data->GetFloat("ExistTime") : 0.0f);
    Dock()->StartRoutine(Orient());
}

void EnemyMapLaserModule::TurnIntoMap() {
    const float angle = FacingAngle(glm::vec2(GetTransform().Position()), EnemyBattleLink::MapExtends());
    GetTransform().SetRotation(glm::angleAxis(glm::radians(angle), glm::vec3(0.0f, 0.0f, 1.0f)));
}

Engine::Routine EnemyMapLaserModule::Orient() {
    TurnIntoMap();
    // Placed by now (Init comes before the spawner's placement, and the control module's
    // random facing would otherwise stand).
    co_yield Engine::EndOfFrame{};
    TurnIntoMap();
    co_yield nullptr;
}

void EnemyMapLaserModule::Update() {
    if (GameWorld::GameTime() > m_despawnTime) Dock()->Call("Dead");
}

} // namespace Varkoss
