#pragma once
#include "Varkoss/Guide/GuideStep.h"

namespace Varkoss {

/// Starts the first battle from the lobby and holds it still under an introduction text, until
/// "ExistTime" seconds have passed or the player taps. Enemy spawning stays off afterwards (the
/// drag lesson turns it on).
class GuideIntroduce : public GuideStep {
public:
    explicit GuideIntroduce(const GuideData& data);

    bool Check() override { return true; }
    bool Ready() override;
    bool DoGuide() override;
    bool Finish() override;

    bool IsConfirmed() const { return m_isConfirmed; }

protected:
    void OnPanelClick(Engine::PointerEventData& e) override;

private:
    void OnGameStart(const GameBase::EventParams& param);

    bool m_isConfirmed = false;
    float m_existTime = 0.0f;
    float m_timer = 0.0f;
};

} // namespace Varkoss
