#pragma once
#include "Varkoss/Enemy/EnemyDock.h"
#include "Varkoss/Entity/Module.h"

namespace Varkoss {

/// Hides and shows its body at random intervals ("HideDelayMin" to "HideDelayMax" seconds);
/// its plain shoot module fires only while the body shows.
class EnemyHideAndSeekModule : public Module<EnemyDock> {
public:
    explicit EnemyHideAndSeekModule(EnemyDock& dock) : Module<EnemyDock>(dock) {}

    float hideDelayMin = 0.0f;
    float hideDelayMax = 0.0f;

    /// The battle clock.
    static float Time();
    float NextActionTime() const { return m_nextActionTime; }

    /// The shoot module and the delays; the timer carries over from the last life.
    void Init(const InitParams& param) override;
    void Update() override;

private:
    float m_nextActionTime = 0.0f;
    Module<>* m_shootModule = nullptr;
};

} // namespace Varkoss
