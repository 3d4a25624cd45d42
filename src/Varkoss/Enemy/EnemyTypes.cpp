#include "Varkoss/Enemy/EnemyTypes.h"

#include "Engine/Resources/TypeRegistry.h"
#include "Varkoss/Enemy/BehaviourComponent.h"
#include "Varkoss/Enemy/EnemyControlModule.h"
#include "Varkoss/Enemy/EnemyCoreModule.h"
#include "Varkoss/Enemy/EnemyDock.h"
#include "Varkoss/Enemy/EnemyMoveModule.h"
#include "Varkoss/Enemy/EnemyPathModule.h"
#include "Varkoss/Enemy/ParentOffsetAnchor.h"
#include "Varkoss/Entity/ModuleFactory.h"

namespace Varkoss {

void RegisterEnemyTypes() {
    Engine::TypeRegistry::Register<EnemyDock>("EnemyDock");
    Engine::TypeRegistry::Register<BehaviourComponent>("BehaviourComponent");
    Engine::TypeRegistry::Register<ParentOffsetAnchor>("ParentOffsetAnchor");
    ModuleFactory::Register<EnemyControlModule>(ModuleType::EnemyControlModule);
    ModuleFactory::Register<EnemyCoreModule>(ModuleType::EnemyCoreModule);
    ModuleFactory::Register<EnemyPathModule>(ModuleType::EnemyPathModule);
    ModuleFactory::Register<EnemyMoveModule>(ModuleType::EnemyMoveModule);
}

} // namespace Varkoss
