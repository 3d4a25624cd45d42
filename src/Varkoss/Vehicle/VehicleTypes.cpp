/*
 * Fills two registries with this library's classes: TypeRegistry receives the docks under text
 * names, and ModuleFactory receives the modules under ModuleType values. A new dock or module
 * needs a line in the matching block.
 */
#include "Varkoss/Vehicle/VehicleTypes.h"

#include "Engine/Resources/TypeRegistry.h"
#include "Varkoss/Entity/ModuleFactory.h"
#include "Varkoss/Vehicle/ActorDragModule.h"
#include "Varkoss/Vehicle/ActorMoveModule.h"
#include "Varkoss/Vehicle/CarDock.h"
#include "Varkoss/Vehicle/CarMoveModule.h"
#include "Varkoss/Vehicle/CreatureSkillModule.h"
#include "Varkoss/Vehicle/ItemDock.h"
#include "Varkoss/Vehicle/PlayerControlModule.h"
#include "Varkoss/Vehicle/ToolBoxDock.h"
#include "Varkoss/Vehicle/TurretControlModule.h"
#include "Varkoss/Vehicle/TurretDock.h"
#include "Varkoss/Vehicle/TurretEnergyModule.h"
#include "Varkoss/Vehicle/TurretHealModule.h"
#include "Varkoss/Vehicle/WingmanDock.h"
#include "Varkoss/Vehicle/WingmanModules.h"

namespace Varkoss {

// Must run before a template that names one of these docks, or a dock that asks for one of these
// modules, is set up.
void RegisterVehicleTypes() {
    // The strings are what templates refer to, so renaming a class must leave its string alone or
    // existing templates no longer match.
    Engine::TypeRegistry::Register<CarDock>("CarDock");
    Engine::TypeRegistry::Register<TurretDock>("TurretDock");
    Engine::TypeRegistry::Register<ToolBoxDock>("ToolBoxDock");
    Engine::TypeRegistry::Register<ItemDock>("ItemDock");
    Engine::TypeRegistry::Register<WingmanDock>("WingmanDock");

    ModuleFactory::Register<PlayerControlModule>(ModuleType::PlayerControlModule);
    ModuleFactory::Register<TurretControlModule>(ModuleType::TurretControlModule);
    ModuleFactory::Register<TurretHealModule>(ModuleType::TurretHealModule);
    ModuleFactory::Register<ActorDragModule>(ModuleType::ActorDragModule);
    ModuleFactory::Register<ActorMoveModule>(ModuleType::ActorMoveModule);
    ModuleFactory::Register<CarMoveModule>(ModuleType::CarMoveModule);
    ModuleFactory::Register<TurretEnergyModule>(ModuleType::TurretEnergyModule);
    ModuleFactory::Register<CreatureSkillModule>(ModuleType::CreatureSkillModule);
    // This one sits on the owner; the two below sit on the wingmen, and it hands them the actor to
    // follow.
    ModuleFactory::Register<CreatureWingmanModule>(ModuleType::CreatureWingmanModule);
    ModuleFactory::Register<WingmanMoveModule>(ModuleType::WingmanMoveModule);
    ModuleFactory::Register<WingmanControlModule>(ModuleType::WingmanControlModule);
}

} // namespace Varkoss
