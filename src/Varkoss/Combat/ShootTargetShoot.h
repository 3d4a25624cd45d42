#pragma once
#include "Varkoss/Combat/Shoot.h"

namespace Varkoss {

class ActorSearchEnemyModule;

/// Type 10: one lobbed shell per main shoot point (±30° random spread) at the target's current
/// position when it is within aimDistance. Each volley is a cycle.
class ShootTargetShoot : public Shoot {
public:
    static constexpr float SPREAD_DEGREES = 30.0f;

    bool ShootOnce(bool isMain) override;
    void Init(CreatureDock* dock) override;

private:
    ActorSearchEnemyModule* m_searchModule = nullptr;
};

} // namespace Varkoss
