/*
 * Turns the contacts of a bullet into hits. Collisions and triggers arrive through the object's
 * CollisionHandler2D and both end in the local Hit function, which asks FindVictim whether the
 * other object may be hurt. A valid victim takes damage, then the effect, the "Hit" message, the
 * despawn and the buff follow in that order. FindVictim is static so that other bullet modules can
 * apply the same test.
 */
#include "Varkoss/Combat/BulletCollideModule.h"

#include "Engine/Physics/Collider2D.h"
#include "Engine/Physics/Collision2D.h"
#include "Varkoss/Combat/CollisionHandler2D.h"
#include "Varkoss/Combat/CombatFx.h"
#include "Varkoss/Combat/CreatureBuffModule.h"
#include "Varkoss/Combat/CreatureHealthModule.h"
#include "Varkoss/Combat/HitDamage.h"
#include "Varkoss/Data/VFXSetting.h"

namespace Varkoss {

namespace {
// Declared ahead because the lambda in Awake calls it, while its body needs Hit, defined further
// down.
void OnTriggerEnterOf(BulletCollideModule* self, Engine::Collider2D* other);
}

void BulletCollideModule::Awake() {
    Engine::SceneObject* obj = GetSceneObject();
    Handler = obj->GetComponent<CollisionHandler2D>();
    if (!Handler) Handler = obj->AddComponent<CollisionHandler2D>();
    // Subscribed for the module's whole life (it lives as long as the object and its handler);
    // Enable() gates the reports, so a pooled bullet's respawn allocates nothing.
    Handler->CollisionEnterEvent.Subscribe({this, &BulletCollideModule::OnCollisionEnter});
    Handler->TriggerEnterEvent.Subscribe(GameBase::Delegate<Engine::Collider2D*>(
        [this](Engine::Collider2D* other) { OnTriggerEnterOf(this, other); }, this));
}

CreatureHealthModule* BulletCollideModule::FindVictim(const BulletDock& bullet, Engine::SceneObject* other) {
    if (!other) return nullptr;
    const int layer = other->Layer();
    // The range check comes first, since shifting a 32-bit value by a negative count or by more
    // than 31 is undefined. With targetMask 256, layer 8 passes (256 >> 8 is 1) and layer 9 fails.
    if (layer < 0 || layer > 31 || ((static_cast<uint32_t>(bullet.targetMask) >> layer) & 1u) == 0)
        return nullptr;
    // The collider may sit on a part of the actor (its body): the dock is on it or above it.
    auto* dock = other->GetComponentInParent<ActorDock>();
    if (!dock || dock->TeamID == bullet.TeamID) return nullptr;
    Engine::SceneObject* body = dock->body.Get();
    if (!body || !body->ActiveInHierarchy()) return nullptr;
    return dock->GetModule<CreatureHealthModule>();
}

namespace {
void Hit(BulletCollideModule& self, Engine::SceneObject* other, const glm::vec3& point) {
    BulletDock* bullet = self.Dock();
    if (!self.Enable() || !bullet->GetSceneObject()->ActiveInHierarchy()) return;
    CreatureHealthModule* victim = BulletCollideModule::FindVictim(*bullet, other);
    if (!victim) return;
    CreatureDock* shooter = bullet->Shooter.Get();
    // The shooter may be gone before its bullet lands; the hit then goes through with a null
    // record and the bullet's own damage.
    HitDamage::Apply(*victim, shooter ? shooter->CData() : nullptr, bullet->BData.damage);
    CombatFx::SpawnHitVFX(point);
    // Sent before the despawn, so listeners such as the bloom still read the bullet's place and
    // scale at the moment of impact.
    bullet->Call("Hit");
    if (!bullet->BData.cross) bullet->Despawn();
    if (bullet->BData.buff != BuffType::None)
        CreatureBuffModule::GiveBuff(*victim->Dock(), bullet->BData.buff);
}

void OnTriggerEnterOf(BulletCollideModule* self, Engine::Collider2D* other) {
    if (!other) return;
    Hit(*self, other->GetSceneObject(), self->GetTransform().Position());
}
} // namespace

void BulletCollideModule::OnCollisionEnter(const Engine::Collision2D& collision) {
    glm::vec3 point = GetTransform().Position();
    // Contact points are 2D, so the depth is taken from the bullet. Without contacts the bullet's
    // own position serves, as it does for triggers.
    if (collision.contactCount > 0) point = glm::vec3(collision.GetContact(0).point, point.z);
    Hit(*this, collision.GetSceneObject(), point);
}

} // namespace Varkoss
