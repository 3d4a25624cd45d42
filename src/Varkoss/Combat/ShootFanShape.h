#pragma once
#include "Varkoss/Combat/Shoot.h"

namespace Varkoss {

/// Type 3: bulletNum bullets from the dock's centre, each turned rotateAngle further, atkTime per second.
class ShootFanShape : public Shoot {
public:
    bool ShootOnce(bool isMain) override;
    int Count() const { return m_count; }

private:
    float m_nextTime = 0.0f;
    int m_count = 0;
};

} // namespace Varkoss
