#pragma once
#include "GameBase/Pool/PoolRef.h"
#include "Varkoss/Combat/Shoot.h"

namespace Varkoss {

class ActorSearchEnemyModule;
class LaserDock;

/// Type 9: a bolt from the first shoot point to the search target within atkDistance; after
/// "LightningTime" seconds it strikes (atkRate × damage) and vanishes. Each strike is a cycle.
class ShootLightning : public Shoot {
public:
    bool ShootOnce(bool isMain) override;
    void StopShoot() override;
    void Init(CreatureDock* dock) override;
    ~ShootLightning() override;

    LaserDock* Bolt() const { return m_laser.Get(); }
    float BoltTimer() const { return m_timer; }

private:
    ActorSearchEnemyModule* m_searchModule = nullptr;
    GameBase::PoolRef<LaserDock> m_laser;
    float m_boltTime = 0.15f;
    float m_baseLength = 1.0f;
    float m_timer = 0.0f;
};

} // namespace Varkoss
