/*
 * Burns whatever stays in contact with the flame. Stay reports for collisions and triggers reach
 * the local Burn function, which picks victims by the same FindVictim rules as ordinary bullets
 * and then hurts them directly. Unlike a bullet's hit, it sends no "Hit" message and spawns no
 * effect.
 */
#include "Varkoss/Combat/BulletFlameModule.h"

#include "Engine/Physics/Collider2D.h"
#include "Engine/Physics/Collision2D.h"
#include "Varkoss/Combat/BulletCollideModule.h"
#include "Varkoss/Combat/CollisionHandler2D.h"
#include "Varkoss/Combat/CreatureHealthModule.h"
#include "Varkoss/Combat/HitDamage.h"
#include "Varkoss/World/GameWorld.h"

namespace Varkoss {

namespace {
void Burn(BulletFlameModule& self, Engine::SceneObject* other) {
    BulletDock* flame = self.Dock();
    if (!self.Enable() || !flame->GetSceneObject()->ActiveInHierarchy()) return;
    CreatureHealthModule* victim = BulletCollideModule::FindVictim(*flame, other);
    if (!victim) return;
    CreatureDock* shooter = flame->Shooter.Get();
    // Rolled apart from dealing the damage, so that the amount can be scaled by time first. A
    // rolled 50 with a step of 0.02 seconds deals 1 per report.
    const HitDamage hit = HitDamage::Roll(shooter ? shooter->CData() : nullptr, flame->BData.damage);
    // Damage per second over this physics step.
    victim->TakeHurt(hit.amount * GameWorld::FixedDeltaTime(), hit.hurtType);
}
} // namespace

void BulletFlameModule::Awake() {
    Engine::SceneObject* obj = GetSceneObject();
    Handler = obj->GetComponent<CollisionHandler2D>();
    if (!Handler) Handler = obj->AddComponent<CollisionHandler2D>();
    // Subscribed once in Awake; Burn checks Enable() and the object's active state on each report.
    Handler->CollisionStayEvent.Subscribe({this, &BulletFlameModule::OnCollisionStay});
    Handler->TriggerStayEvent.Subscribe(GameBase::Delegate<Engine::Collider2D*>(
        [this](Engine::Collider2D* other) {
            if (other) Burn(*this, other->GetSceneObject());
        },
        this));
}

void BulletFlameModule::OnCollisionStay(const Engine::Collision2D& collision) {
    Burn(*this, collision.GetSceneObject());
}

} // namespace Varkoss
