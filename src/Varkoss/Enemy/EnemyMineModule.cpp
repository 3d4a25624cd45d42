/*
 * Two triggers lead to one explosion: a contact relayed by the collision handler and a deadline on
 * the battle clock. Init arms both and starts a routine that moves the mine at the end of the
 * frame; OnDisable drops the contact subscription. Explode deals the blast and then calls "Dead"
 * on the dock.
 */
#include "Varkoss/Enemy/EnemyMineModule.h"

#include "Engine/Physics/Collider2D.h"
#include "Engine/Physics/Collision2D.h"
#include "Engine/Resources/Layers.h"
#include "Varkoss/Combat/CollisionHandler2D.h"
#include "Varkoss/Enemy/EnemyBattleLink.h"
#include "Varkoss/Enemy/EnemyBlast.h"
#include "Varkoss/World/GameWorld.h"

namespace Varkoss {

void EnemyMineModule::Init(const InitParams& param) {
    (void)param;
    targetLayer = Engine::Layers::NameToLayer("Player");
    Handler = GetSceneObject()->GetComponent<CollisionHandler2D>();
    if (Handler) Handler->CollisionEnterEvent.Subscribe({this, &EnemyMineModule::OnContact});
    const EnemyData* data = Dock()->Data.get();
    m_explodeTime =
        GameWorld::GameTime() + (data ? data->GetFloat("LifeTime", DEFAULT_LIFETIME) : DEFAULT_LIFETIME);
    const float distance = data ? data->GetFloat("Distance") : 0.0f;
    Dock()->StartRoutine(PlaceNearCar(distance));
}

void EnemyMineModule::OnDisable() {
    // The same object and method pair as in Init names the subscription to drop.
    if (Handler) Handler->CollisionEnterEvent.Unsubscribe({this, &EnemyMineModule::OnContact});
}

Engine::Routine EnemyMineModule::PlaceNearCar(float distance) {
    co_yield Engine::EndOfFrame{};
    // Without a positive distance the mine stays where it is.
    if (distance <= 0.0f) co_return;
    ActorDock* car = EnemyBattleLink::Player();
    if (!car) co_return;
    const Engine::Transform& carTrans = car->GetTransform();
    const glm::vec2 extends = EnemyBattleLink::MapExtends();
    glm::vec3 p = carTrans.Position() + carTrans.Up() * distance;
    // With the car at x 9 facing +x, a distance of 4 and a half width of 10, 13 becomes 10.
    p.x = glm::clamp(p.x, -extends.x, extends.x);
    p.y = glm::clamp(p.y, -extends.y, extends.y);
    // The car's z is not taken over: the mine keeps its own depth.
    p.z = GetTransform().Position().z;
    GetTransform().SetPosition(p);
}

void EnemyMineModule::OnContact(const Engine::Collision2D& collision) {
    // Physics reports contacts during a pause too: a paused battle hurts nobody.
    if (!Enable() || !GameWorld::IsGaming() || Dock()->IsDead) return;
    Engine::SceneObject* other = collision.collider ? collision.collider->GetSceneObject() : nullptr;
    if (!other || other->Layer() != targetLayer) return;
    Explode();
}

void EnemyMineModule::Update() {
    if (GameWorld::GameTime() > m_explodeTime) Explode();
}

void EnemyMineModule::Explode() {
    EnemyBlast::Blast(*Dock(), GetTransform().Position(), BLAST_RADIUS, targetLayer);
    Dock()->Call("Dead");
}

} // namespace Varkoss
