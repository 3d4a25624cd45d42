#pragma once
#include "Varkoss/Combat/Shoot.h"

namespace Varkoss {

/// Type 2: bulletNum volleys from every shoot point, atkTime volleys per second; then the cycle ends.
class ShootContinuous : public Shoot {
public:
    bool ShootOnce(bool isMain) override;
    int Count() const { return m_count; }

private:
    float m_nextTime = 0.0f;
    int m_count = 0;
};

} // namespace Varkoss
