#pragma once
#include "Varkoss/Guide/GuideStep.h"

namespace Varkoss {

/// A tip once wave "Wave" is announced ("Wave" 0: at once): the battle stands still under the
/// text for "ExistTime" seconds or until the player taps.
class GuideWaveTip : public GuideStep {
public:
    explicit GuideWaveTip(const GuideData& data);

    bool Check() override;
    bool Ready() override;
    bool DoGuide() override;
    bool Finish() override;

    bool ReadyToStart() const { return m_readyToStart; }

protected:
    void OnPanelClick(Engine::PointerEventData& e) override;

private:
    void OnNextWave(const GameBase::EventParams& param);

    int m_wave = 0;
    float m_existTime = 0.0f;
    float m_timer = 0.0f;
    bool m_readyToStart = false;
    bool m_isFinish = false;
};

} // namespace Varkoss
