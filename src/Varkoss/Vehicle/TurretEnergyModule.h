#pragma once
#include "GameBase/EventValue.h"
#include "Varkoss/Entity/Module.h"

#include <memory>

namespace Varkoss {

class TurretDock;
class SkillSelfDestroy;

/// A turret that lives for a limited time: its energy runs down by ReduceSpeed per second and at
/// 0 the turret is sent "Dead" (its self-destruct then damages the enemies around it).
class TurretEnergyModule : public Module<TurretDock> {
public:
    explicit TurretEnergyModule(TurretDock& dock);
    ~TurretEnergyModule() override;

    GameBase::EventValue<int> eventEnergy;
    /// Energy lost per second.
    int ReduceSpeed = 1;

    int Energy() const { return eventEnergy.Value(); }
    void SetEnergy(int energy) { eventEnergy.SetValue(energy); }

    void Awake() override;
    void Init(const InitParams& param) override;
    void Update() override;
    /// Drops every observer of the energy.
    void OnDisable() override;

private:
    float m_reduceEnergy = 0.0f;
    std::unique_ptr<SkillSelfDestroy> skill;
};

} // namespace Varkoss
