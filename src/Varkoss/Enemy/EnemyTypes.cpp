/*
 * Makes the enemy classes available by name and by kind: components go to the engine's
 * TypeRegistry under a string, modules to ModuleFactory under a ModuleType value. ModuleOfKind
 * looks its class up in the second, so it returns null for a kind that has not been registered
 * yet.
 */
#include "Varkoss/Enemy/EnemyTypes.h"

#include "Engine/Resources/TypeRegistry.h"
#include "Varkoss/Enemy/BehaviourComponent.h"
#include "Varkoss/Enemy/EnemyControlModule.h"
#include "Varkoss/Enemy/EnemyCoreModule.h"
#include "Varkoss/Enemy/EnemyDock.h"
#include "Varkoss/Enemy/EnemyEventShootModule.h"
#include "Varkoss/Enemy/EnemyHideAndSeekModule.h"
#include "Varkoss/Enemy/EnemyMapLaserModule.h"
#include "Varkoss/Enemy/EnemyMineModule.h"
#include "Varkoss/Enemy/EnemyMoveModule.h"
#include "Varkoss/Enemy/EnemyPathModule.h"
#include "Varkoss/Enemy/EnemySpawnEnemyModule.h"
#include "Varkoss/Enemy/EnemySplitModule.h"
#include "Varkoss/Enemy/EnemySuicideAttackModule.h"
#include "Varkoss/Enemy/EnemyTeamDock.h"
#include "Varkoss/Enemy/EnemyTeamMoveModule.h"
#include "Varkoss/Enemy/ParentOffsetAnchor.h"
#include "Varkoss/Entity/ModuleFactory.h"

namespace Varkoss {

void RegisterEnemyTypes() {
    // The string is the lookup key and does not follow the C++ class name: change it and whatever
    // still uses the old name no longer finds the class.
    Engine::TypeRegistry::Register<EnemyDock>("EnemyDock");
    Engine::TypeRegistry::Register<BehaviourComponent>("BehaviourComponent");
    Engine::TypeRegistry::Register<ParentOffsetAnchor>("ParentOffsetAnchor");
    ModuleFactory::Register<EnemyControlModule>(ModuleType::EnemyControlModule);
    ModuleFactory::Register<EnemyCoreModule>(ModuleType::EnemyCoreModule);
    ModuleFactory::Register<EnemyPathModule>(ModuleType::EnemyPathModule);
    ModuleFactory::Register<EnemyMoveModule>(ModuleType::EnemyMoveModule);
    Engine::TypeRegistry::Register<EnemyTeamDock>("EnemyTeamDock");
    ModuleFactory::Register<EnemyTeamMoveModule>(ModuleType::EnemyTeamMoveModule);
    ModuleFactory::Register<EnemyMineModule>(ModuleType::EnemyMineModule);
    ModuleFactory::Register<EnemySuicideAttackModule>(ModuleType::EnemySuicideAttackModule);
    ModuleFactory::Register<EnemyMapLaserModule>(ModuleType::EnemyMapLaserModule);
    ModuleFactory::Register<EnemySpawnEnemyModule>(ModuleType::EnemySpawnEnemyModule);
    ModuleFactory::Register<EnemySplitModule>(ModuleType::EnemySplitModule);
    ModuleFactory::Register<EnemyHideAndSeekModule>(ModuleType::EnemyHideAndSeekModule);
    // EnemyShootBehaviour looks this module up by kind; without a registration it would get null
    // and fall back to timed shooting.
    ModuleFactory::Register<EnemyEventShootModule>(ModuleType::EnemyEventShootModule);
}

} // namespace Varkoss
