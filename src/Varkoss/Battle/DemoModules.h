#pragma once
#include "Varkoss/Combat/Skill.h"
#include "Varkoss/Data/SkillData.h"
#include "Varkoss/Entity/Module.h"
#include "Varkoss/Vehicle/CarDock.h"
#include "Varkoss/Vehicle/TurretDock.h"

#include <memory>

namespace Varkoss {

/// Turns a car model into a garage showcase: its weapons fire on their own at the attack rate,
/// it neither moves nor takes input, and a skill handed to it is cast whenever it is ready.
class CarDemoModule : public Module<CarDock> {
public:
    explicit CarDemoModule(CarDock& dock) : Module<CarDock>(dock) {}

    /// The skill of that kind and level, cast over and over from now on.
    void SetSkill(const SkillData& skill);
    const Skill* DemoSkill() const { return m_demoSkill.get(); }

    void Awake() override;
    void Init(const InitParams& param) override;
    void Update() override;

private:
    std::shared_ptr<Skill> m_demoSkill;
};

/// The same for a turret; one whose template lists wingmen shows them.
class TurretDemoModule : public Module<TurretDock> {
public:
    explicit TurretDemoModule(TurretDock& dock) : Module<TurretDock>(dock) {}

    void Awake() override;
    void Init(const InitParams& param) override;
};

} // namespace Varkoss
