#pragma once
#include "Varkoss/Combat/Shoot.h"

namespace Varkoss {

/// Type 7: shows the dock's VFX warning for "AlertTime" seconds, then fires through Shoot; each shot is a
/// cycle. A dock without a VFX object never fires.
class ShootAimShoot : public Shoot {
public:
    bool ShootOnce(bool isMain) override;
    void StopShoot() override;
    void Init(CreatureDock* dock) override;
    bool IsWarned() const { return m_warned; }

private:
    float m_alertTime = 0.0f;
    float m_warnEndTime = 0.0f;
    bool m_warning = false;
    bool m_warned = false;
};

} // namespace Varkoss
