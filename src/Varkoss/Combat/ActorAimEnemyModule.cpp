/*
 * Steers the dock's up axis towards the target that the search module found last. Init picks the
 * turning speed from the creature's record, and Update then either turns by a limited step or
 * snaps, depending on needTurn.
 */
#include "Varkoss/Combat/ActorAimEnemyModule.h"

#include "Engine/Core/Transform.h"
#include "Varkoss/Combat/ActorSearchEnemyModule.h"
#include "Varkoss/Entity/CreatureDock.h"
#include "Varkoss/World/GameWorld.h"
#include "Varkoss/World/SteerMath.h"

namespace Varkoss {

const RequireModuleAttribute ActorAimEnemyModule::RequireModules[1] = {
    RequireModule<ActorSearchEnemyModule>()};

void ActorAimEnemyModule::Awake() {
    m_searchModule = Dock()->GetModule<ActorSearchEnemyModule>();
}

void ActorAimEnemyModule::Init(const InitParams&) {
    m_searchModule = Dock()->GetModule<ActorSearchEnemyModule>();
    // Init turns gradual turning back on, so a caller that wants snapping must set needTurn after
    // it.
    needTurn = true;
    turnSpeed = 360.0f;
    if (auto* creature = dynamic_cast<CreatureDock*>(Dock()))
        if (const CreatureData* data = creature->CData())
            turnSpeed = data->aimSpeed > 0.0f ? data->aimSpeed : data->turnSpeed;
}

void ActorAimEnemyModule::Update() {
    if (!m_searchModule) return;
    // The target may be from an earlier frame, but its position is read anew each time.
    ActorDock* target = m_searchModule->ClosestActor();
    if (!target) return;
    glm::vec3 direction = target->GetTransform().Position() - GetTransform().Position();
    direction.z = 0.0f;
    if (needTurn)
        TurnToDir(direction);
    else
        FaceToDir(direction);
}

void ActorAimEnemyModule::TurnToDir(const glm::vec3& direction) {
    // A zero direction has no angle, so the rotation is kept.
    if (glm::dot(direction, direction) <= 1e-12f) return;
    Engine::Transform& t = GetTransform();
    float a = SteerMath::SignedAngle(direction, t.Up(), SteerMath::BACK);
    const float limit = turnSpeed * GameWorld::DeltaTime();
    // At 360 degrees per second and a step of 1/60 s the limit is 6, so an error of 90 becomes 6
    // and one of -4 is closed fully.
    a = glm::clamp(a, -limit, limit);
    t.SetRotation(t.Rotation() * glm::angleAxis(glm::radians(a), SteerMath::AXIS_Z));
}

void ActorAimEnemyModule::FaceToDir(const glm::vec3& direction) {
    if (glm::dot(direction, direction) <= 1e-12f) return;
    GetTransform().SetRotation(SteerMath::FaceRotation(direction));
}

} // namespace Varkoss
