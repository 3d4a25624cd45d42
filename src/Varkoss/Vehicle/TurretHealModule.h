#pragma once
#include "Varkoss/Entity/Module.h"

namespace Varkoss {

class TurretDock;

/// Repairs the turret's neighbours in the chain (the car, for the first turret) once a second by
/// the turret's healRate; dead neighbours are skipped.
class TurretHealModule : public Module<TurretDock> {
public:
    explicit TurretHealModule(TurretDock& dock) : Module<TurretDock>(dock) {}

    /// Seconds between heals.
    float HealDelay() const { return m_healDelay; }
    /// Battle-clock time of the next heal.
    float NextHealTime() const { return m_nextHealTime; }

    /// healRate to Previous and to Next, each when present and alive, capped at its maxHealth.
    void DoHeal();

    void Init(const InitParams& param) override;
    void Update() override;

private:
    float m_healDelay = 1.0f;
    float m_nextHealTime = 0.0f;
};

} // namespace Varkoss
