#pragma once
#include "Varkoss/Combat/BulletDock.h"
#include "Varkoss/Entity/Module.h"

namespace Engine {
struct Collision2D;
class SceneObject;
} // namespace Engine

namespace Varkoss {

class CollisionHandler2D;
class CreatureHealthModule;

/// A hit on contact: against an actor of another team on a layer in targetMask with a visible
/// body and a health module, deals the shooter's damage (critical rolled), shows the hit effect,
/// sends "Hit" to the bullet, despawns it unless it crosses, and gives the record's buff.
class BulletCollideModule : public Module<BulletDock> {
public:
    explicit BulletCollideModule(BulletDock& dock) : Module<BulletDock>(dock) {}

    /// The bullet's contact forwarder (added to the bullet's object when missing).
    CollisionHandler2D* Handler = nullptr;

    void OnCollisionEnter(const Engine::Collision2D& collision);

    /// The health module of `other` when a bullet of `bullet` may hurt it, else null: layer in
    /// targetMask, an actor dock of another team, its body present and active, a health module.
    static CreatureHealthModule* FindVictim(const BulletDock& bullet, Engine::SceneObject* other);

    void Awake() override;
};

} // namespace Varkoss
