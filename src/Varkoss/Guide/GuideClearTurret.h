#pragma once
#include "Varkoss/Guide/GuideStep.h"

namespace Varkoss {

/// Once wave "Wave" is announced ("Wave" 0: at once), takes every turret off the car and sets the
/// tool boxes back to the level's starting ones.
class GuideClearTurret : public GuideStep {
public:
    explicit GuideClearTurret(const GuideData& data);

    bool Check() override;
    bool Ready() override;
    bool DoGuide() override { return true; }
    bool Finish() override;

private:
    void OnNextWave(const GameBase::EventParams& param);

    int m_wave = 0;
    bool m_readyToStart = false;
};

} // namespace Varkoss
