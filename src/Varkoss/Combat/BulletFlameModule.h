#pragma once
#include "Varkoss/Combat/BulletDock.h"
#include "Varkoss/Entity/Module.h"

namespace Engine {
struct Collision2D;
}

namespace Varkoss {

class CollisionHandler2D;

/// A flame: every physics step of contact with a target it deals damage per second × DeltaTime
/// as fractional damage, with a fresh critical roll each step. Never despawns itself.
class BulletFlameModule : public Module<BulletDock> {
public:
    explicit BulletFlameModule(BulletDock& dock) : Module<BulletDock>(dock) {}

    CollisionHandler2D* Handler = nullptr;

    void OnCollisionStay(const Engine::Collision2D& collision);

    void Awake() override;
};

} // namespace Varkoss
