#include "Varkoss/Vehicle/TurretEnergyModule.h"

#include "Varkoss/Combat/Skill.h"
#include "Varkoss/Vehicle/TurretDock.h"
#include "Varkoss/World/GameWorld.h"

#include <cmath>

namespace Varkoss {

TurretEnergyModule::TurretEnergyModule(TurretDock& dock) : Module<TurretDock>(dock) {}

TurretEnergyModule::~TurretEnergyModule() = default;

void TurretEnergyModule::Awake() {
    skill = std::make_unique<SkillSelfDestroy>();
    skill->Init(Dock());
}

void TurretEnergyModule::Init(const InitParams&) {
    // The record may have changed with the pooled dock's new use.
    if (skill) skill->Init(Dock());
    m_reduceEnergy = 0.0f;
    ReduceSpeed = 1;
    SetEnergy(10);
}

void TurretEnergyModule::Update() {
    m_reduceEnergy += GameWorld::DeltaTime() * static_cast<float>(ReduceSpeed);
    if (m_reduceEnergy > 1.0f) {
        const float whole = std::floor(m_reduceEnergy);
        m_reduceEnergy -= whole;
        SetEnergy(Energy() - static_cast<int>(whole));
        // Dead once: a turret without a control module stays where it is and must not die again.
        if (Energy() <= 0 && !Dock()->IsDead) {
            Dock()->IsDead = true;
            Dock()->Call("Dead");
        }
    }
}

void TurretEnergyModule::OnDisable() {
    eventEnergy.UnBindAll();
}

} // namespace Varkoss
