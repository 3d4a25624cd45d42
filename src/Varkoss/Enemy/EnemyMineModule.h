#pragma once
#include "Engine/Core/Routine.h"
#include "Varkoss/Enemy/EnemyDock.h"
#include "Varkoss/Entity/Module.h"

namespace Engine {
struct Collision2D;
}

namespace Varkoss {

class CollisionHandler2D;

/// A mine laid near the car: blows up (radius 2) when the car touches it or when its
/// "LifeTime" (10 s by default) runs out, then dies the ordinary death.
class EnemyMineModule : public Module<EnemyDock> {
public:
    static constexpr float BLAST_RADIUS = 2.0f;
    static constexpr float DEFAULT_LIFETIME = 10.0f;

    explicit EnemyMineModule(EnemyDock& dock) : Module<EnemyDock>(dock) {}

    /// Index of the layer "Player".
    int targetLayer = 0;
    /// The enemy's contact relay, or null (then only the timer sets the mine off).
    CollisionHandler2D* Handler = nullptr;

    float ExplodeTime() const { return m_explodeTime; }

    /// Contact subscription, the life timer, and at the end of the frame the placement
    /// "Distance" in front of the car, clamped to the map.
    void Init(const InitParams& param) override;
    void Update() override;
    /// The contact subscription goes with the mine's life.
    void OnDisable() override;

private:
    void OnContact(const Engine::Collision2D& collision);
    void Explode();
    Engine::Routine PlaceNearCar(float distance);

    float m_explodeTime = 0.0f;
};

} // namespace Varkoss
