/*
 * Arms docks for display in two steps: Awake gives shoot modules to the add-ons, or to the owner
 * when none can take one, and Init then initialises the add-ons' modules. The car version also
 * holds one skill and tries to cast it on each Update.
 */
#include "Varkoss/Battle/DemoModules.h"

#include "Varkoss/Combat/CreatureShootModule.h"
#include "Varkoss/Vehicle/WingmanModules.h"

#include <algorithm>

namespace Varkoss {

namespace {

/// Each add-on fires with the owner's record; an owner without add-ons fires itself.
void ArmForShow(ActorDock& owner) {
    bool armed = false;
    for (auto& ref : owner.addOns) {
        ActorDock* addOn = ref.Get();
        // Empty references and an owner listed among its own add-ons are skipped.
        if (!addOn || addOn == &owner) continue;
        if (auto* creature = dynamic_cast<CreatureDock*>(addOn)) {
            // Each add-on gets its own clone, set before the shoot module is added.
            if (auto* self = dynamic_cast<CreatureDock*>(&owner); self && self->CData())
                creature->SetCData(self->CData()->CloneCreature());
            creature->AddModule<CreatureShootModule>();
            armed = true;
        }
    }
    if (!armed) owner.AddModule<CreatureShootModule>();
    if (auto* creature = dynamic_cast<CreatureDock*>(&owner))
        if (Engine::SceneObject* bar = creature->healthBar.Get()) bar->SetActive(false);
}

// The owner is skipped here too, so its modules are not initialised again from within its own
// Init.
void InitAddOns(ActorDock& owner) {
    for (auto& ref : owner.addOns)
        if (ActorDock* addOn = ref.Get(); addOn && addOn != &owner) addOn->InitAllModule({});
}

} // namespace

void CarDemoModule::Awake() {
    ArmForShow(*Dock());
    Dock()->TurretList = std::make_shared<CarDock::TurretListType>();
}

void CarDemoModule::Init(const InitParams&) {
    InitAddOns(*Dock());
}

void CarDemoModule::SetSkill(const SkillData& skill) {
    // Replaces the earlier skill; a null result leaves Update with nothing to cast.
    m_demoSkill = Skill::GetSkill(skill.type, skill.level);
    if (m_demoSkill) m_demoSkill->Init(Dock());
}

void CarDemoModule::Update() {
    if (m_demoSkill) m_demoSkill->Cast();
}

void TurretDemoModule::Awake() {
    ArmForShow(*Dock());
    const auto& defaults = Dock()->DefaultModule;
    if (std::find(defaults.begin(), defaults.end(), ModuleType::CreatureWingmanModule) != defaults.end())
        Dock()->AddModule<CreatureWingmanModule>();
}

void TurretDemoModule::Init(const InitParams&) {
    InitAddOns(*Dock());
}

} // namespace Varkoss
