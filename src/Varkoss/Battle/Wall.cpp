/*
 * Feeds solid collisions and trigger contacts into one method, which sorts by layer first and by
 * component second; an object that is neither bullet nor enemy is left alone.
 */
#include "Varkoss/Battle/Wall.h"

#include "Engine/Physics/Collider2D.h"
#include "Engine/Physics/Collision2D.h"
#include "Engine/Resources/Layers.h"
#include "GameBase/Pool/Pool.h"
#include "Varkoss/Battle/ClassicMode.h"
#include "Varkoss/Battle/GameController.h"
#include "Varkoss/Combat/BulletDock.h"
#include "Varkoss/Enemy/EnemyDock.h"

namespace Varkoss {

void Wall::Awake() {
    bulletLayer = Engine::Layers::NameToLayer("Bullet");
}

void Wall::OnCollisionEnter(const Engine::Collision2D& collision) {
    Swallow(collision.GetSceneObject());
}

void Wall::OnTriggerEnter(Engine::Collider2D* other) {
    if (other) Swallow(other->GetSceneObject());
}

void Wall::Swallow(Engine::SceneObject* obj) {
    if (!obj || !GameController::HasInstance()) return;
    if (obj->Layer() == bulletLayer) {
        // The collider may sit on a child, so the dock is sought up the parents and despawns
        // itself; a bullet without one goes to the pool directly.
        if (auto* bullet = obj->GetComponentInParent<BulletDock>())
            bullet->Despawn();
        else
            GameController::Instance()->Pool()->Despawn(obj);
        return;
    }
    auto* enemy = obj->GetComponentInParent<EnemyDock>();
    // Without a running campaign mode the enemy stays.
    if (!enemy) return;
    // Through the campaign mode, which keeps its wave and kill counts.
    if (ClassicMode* mode = ClassicMode::Instance()) mode->DespawnEnemy(enemy);
}

} // namespace Varkoss
