#include "Varkoss/Obstacle/ObstacleCollideModule.h"

#include "Engine/Physics/Collider2D.h"
#include "Engine/Physics/Collision2D.h"
#include "Varkoss/Combat/CollisionHandler2D.h"
#include "Varkoss/Combat/CreatureHealthModule.h"
#include "Varkoss/Entity/CreatureRecord.h"
#include "Varkoss/Vehicle/ActorMoveModule.h"
#include "Varkoss/World/GameWorld.h"

namespace Varkoss {
namespace {
CreatureDock* CreatureOf(Engine::SceneObject* obj) {
    return obj ? obj->GetComponentInParent<CreatureDock>() : nullptr;
}
} // namespace

void ObstacleCollideModule::Awake() {
    Handler = GetSceneObject()->GetComponent<CollisionHandler2D>();
}

void ObstacleCollideModule::Init(const InitParams& param) {
    Data = RecordOf<ObstacleData>(param);
}

void ObstacleCollideModule::OnModuleEnable() {
    if (!Handler) return;
    Handler->CollisionEnterEvent.Subscribe({this, &ObstacleCollideModule::OnCollisionEnter});
    Handler->CollisionExitEvent.Subscribe({this, &ObstacleCollideModule::OnCollisionExit});
    Handler->TriggerEnterEvent.Subscribe({this, &ObstacleCollideModule::OnTriggerEnter});
    Handler->TriggerExitEvent.Subscribe({this, &ObstacleCollideModule::OnTriggerExit});
}

void ObstacleCollideModule::OnModuleDisable() {
    if (!Handler) return;
    Handler->CollisionEnterEvent.Unsubscribe({this, &ObstacleCollideModule::OnCollisionEnter});
    Handler->CollisionExitEvent.Unsubscribe({this, &ObstacleCollideModule::OnCollisionExit});
    Handler->TriggerEnterEvent.Unsubscribe({this, &ObstacleCollideModule::OnTriggerEnter});
    Handler->TriggerExitEvent.Unsubscribe({this, &ObstacleCollideModule::OnTriggerExit});
}

void ObstacleCollideModule::OnCollisionEnter(const Engine::Collision2D& collision) {
    OnContactBegin(collision.GetSceneObject());
}
void ObstacleCollideModule::OnCollisionExit(const Engine::Collision2D& collision) {
    OnContactEnd(collision.GetSceneObject());
}
void ObstacleCollideModule::OnTriggerEnter(Engine::Collider2D* other) {
    OnContactBegin(other ? other->GetSceneObject() : nullptr);
}
void ObstacleCollideModule::OnTriggerExit(Engine::Collider2D* other) {
    OnContactEnd(other ? other->GetSceneObject() : nullptr);
}

void ObstacleCollideModule::OnContactBegin(Engine::SceneObject* other) {
    if (!GameWorld::IsGaming() || !Data || !other || !other->ActiveInHierarchy()) return;
    CreatureDock* creature = CreatureOf(other);
    if (!creature) return;
    if (Data->atkRate > 0.0f)
        if (auto* health = creature->GetModule<CreatureHealthModule>()) health->TakeHurt(Data->atkRate, 1);
    if (Data->slowDownRate > 0.0f)
        if (auto* move = creature->GetModule<ActorMoveModule>()) move->ChangeSpeed(move->Speed * 0.5f);
}

void ObstacleCollideModule::OnContactEnd(Engine::SceneObject* other) {
    CreatureDock* creature = CreatureOf(other);
    if (!creature) return;
    // Whatever slowed it: the record's speed again.
    if (auto* move = creature->GetModule<ActorMoveModule>()) move->ResetSpeed();
}

} // namespace Varkoss
