#pragma once
#include "GameBase/Pool/PoolRef.h"
#include "Varkoss/Combat/Shoot.h"

#include <vector>

namespace Varkoss {

class BulletDock;

/// Type 8: one flame held at every main shoot point while the creature fires; the flames hurt
/// what they touch (BulletFlameModule). Never ends a cycle.
class ShootFlame : public Shoot {
public:
    bool ShootOnce(bool isMain) override;
    void StopShoot() override;
    void Init(CreatureDock* dock) override;
    ~ShootFlame() override;

    const std::vector<GameBase::PoolRef<BulletDock>>& Flames() const { return m_flames; }

private:
    std::vector<GameBase::PoolRef<BulletDock>> m_flames;
};

} // namespace Varkoss
