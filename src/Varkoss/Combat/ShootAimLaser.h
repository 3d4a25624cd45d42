#pragma once
#include "Engine/Physics/RaycastHit2D.h"
#include "GameBase/Pool/PoolRef.h"
#include "Varkoss/Combat/Shoot.h"

#include <vector>

namespace Varkoss {

class LaserDock;

/// Type 6: a warning line along the first shoot point for "AlertTime" seconds, then a 50-unit
/// laser there for "LaserTime" seconds burning every creature on the hit layer it crosses.
/// Each laser phase that ends is a cycle.
class ShootAimLaser : public Shoot {
public:
    static constexpr float LASER_LENGTH = 50.0f;

    bool ShootOnce(bool isMain) override;
    void StopShoot() override;
    void Init(CreatureDock* dock) override;
    ~ShootAimLaser() override;

    bool IsWarned() const { return m_warned; }
    LaserDock* Laser() const { return m_laser.Get(); }

private:
    void Place();

    GameBase::PoolRef<LaserDock> m_laser;
    float m_baseLength = 1.0f;
    int m_hitLayer = -1;
    float m_alertTime = 0.0f;
    float m_laserTime = 0.0f;
    float m_nextTime = 0.0f;
    bool m_warned = false;
    bool m_lineShown = false;
    std::vector<Engine::RaycastHit2D> m_hits;
};

} // namespace Varkoss
