/*
 * Takes one step toward the car in each FixedUpdate, scaled by the record's speed; without a car
 * or a record the enemy stays put.
 */
#include "Varkoss/Enemy/EnemyPathModule.h"

#include "Varkoss/Enemy/EnemyBattleLink.h"
#include "Varkoss/World/GameWorld.h"

namespace Varkoss {

void EnemyPathModule::FixedUpdate() {
    ActorDock* car = EnemyBattleLink::Player();
    if (!car || !Dock()->Data) return;
    glm::vec3 toCar = car->GetTransform().Position() - GetTransform().Position();
    // Depth is dropped so that it adds nothing to the length.
    toCar.z = 0.0f;
    const float length = glm::length(toCar);
    // On the car already: no direction to fly in.
    if (!(length > 1e-6f)) return;
    GetTransform().Translate(toCar / length * Dock()->Data->moveSpeed * GameWorld::FixedDeltaTime());
}

} // namespace Varkoss
