/*
 * Keeps a speed taken from the creature record and moves the dock along its up direction by that
 * speed times the fixed step.
 */
#include "Varkoss/Vehicle/ActorMoveModule.h"

#include "Engine/Core/Transform.h"
#include "Varkoss/Entity/CreatureRecord.h"
#include "Varkoss/World/GameWorld.h"
#include "Varkoss/World/SteerMath.h"

namespace Varkoss {

void ActorMoveModule::Init(const InitParams& param) {
    if (!param.empty()) CData = CreatureRecordOf(param);
    ResetSpeed();
}

void ActorMoveModule::ResetSpeed() {
    Speed = CData ? CData->moveSpeed : 0.0f;
}

void ActorMoveModule::MoveForward() {
    Engine::Transform& t = GetTransform();
    t.Translate(t.Up() * (GameWorld::FixedDeltaTime() * Speed));
}

void ActorMoveModule::FaceToDir(const glm::vec3& direction) {
    // The test is on the squared length, so directions of about 1e-6 or shorter keep the old
    // rotation.
    if (glm::dot(direction, direction) <= 1e-12f) return;
    GetTransform().SetRotation(SteerMath::FaceRotation(direction));
}

} // namespace Varkoss
