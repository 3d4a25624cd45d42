#pragma once
#include "Varkoss/Combat/Shoot.h"

namespace Varkoss {

/// Type 5: waves of bulletNum spread shots (startAngle, then rotateAngle apart) from the first shoot point,
/// waveTime between waves; the cycle ends after wave waves. With atkTime 0 a wave leaves in one burst.
class ShootSimple : public Shoot {
public:
    bool ShootOnce(bool isMain) override;
    int ShotCount() const { return m_shotCount; }
    int WaveCount() const { return m_waveCount; }

private:
    float m_nextTime = 0.0f;
    int m_shotCount = 0;
    int m_waveCount = 0;
};

} // namespace Varkoss
