/*
 * Fills two registries from one function: engine components go into TypeRegistry under a string
 * name, and modules go into ModuleFactory under a ModuleType value. Through this function the
 * classes become known only once it has been called, so it has to run before anything looks them
 * up by those keys.
 */
#include "Varkoss/Combat/CombatTypes.h"

#include "Engine/Resources/TypeRegistry.h"
#include "Varkoss/Combat/ActorAimEnemyModule.h"
#include "Varkoss/Combat/ActorSearchEnemyModule.h"
#include "Varkoss/Combat/BulletBloomModule.h"
#include "Varkoss/Combat/BulletCollideModule.h"
#include "Varkoss/Combat/BulletDock.h"
#include "Varkoss/Combat/BulletFlameModule.h"
#include "Varkoss/Combat/BulletMoveModule.h"
#include "Varkoss/Combat/BulletScaleModule.h"
#include "Varkoss/Combat/BulletTargetAttackModule.h"
#include "Varkoss/Combat/BulletTrackModule.h"
#include "Varkoss/Combat/CollisionHandler2D.h"
#include "Varkoss/Combat/CreatureBuffModule.h"
#include "Varkoss/Combat/CreatureHealthModule.h"
#include "Varkoss/Combat/CreatureMeeleModule.h"
#include "Varkoss/Combat/CreatureShootModule.h"
#include "Varkoss/Combat/DamageText.h"
#include "Varkoss/Combat/LaserDock.h"
#include "Varkoss/Entity/ModuleFactory.h"

namespace Varkoss {

void RegisterCombatTypes() {
    // The key is a string written out by hand, so renaming a class does not change it; code or
    // data that uses the name depends on the string.
    Engine::TypeRegistry::Register<BulletDock>("BulletDock");
    Engine::TypeRegistry::Register<LaserDock>("LaserDock");
    Engine::TypeRegistry::Register<CollisionHandler2D>("CollisionHandler2D");
    Engine::TypeRegistry::Register<DamageText>("DamageText");
    // Modules are not components, so they are keyed by ModuleType instead. Each line pairs class
    // and value by hand, and a new module needs both here.
    ModuleFactory::Register<ActorAimEnemyModule>(ModuleType::ActorAimEnemyModule);
    ModuleFactory::Register<ActorSearchEnemyModule>(ModuleType::ActorSearchEnemyModule);

    ModuleFactory::Register<BulletCollideModule>(ModuleType::BulletCollideModule);
    ModuleFactory::Register<CreatureHealthModule>(ModuleType::CreatureHealthModule);
    ModuleFactory::Register<CreatureShootModule>(ModuleType::CreatureShootModule);
    ModuleFactory::Register<BulletBloomModule>(ModuleType::BulletBloomModule);
    // BulletTrackModule lists ActorSearchEnemyModule in its RequireModules and takes its targets
    // from it, so homing relies on that registration above as well.
    ModuleFactory::Register<BulletTrackModule>(ModuleType::BulletTrackModule);
    ModuleFactory::Register<BulletMoveModule>(ModuleType::BulletMoveModule);
    ModuleFactory::Register<BulletScaleModule>(ModuleType::BulletScaleModule);
    ModuleFactory::Register<BulletTargetAttackModule>(ModuleType::BulletTargetAttackModule);
    ModuleFactory::Register<BulletFlameModule>(ModuleType::BulletFlameModule);
    ModuleFactory::Register<CreatureBuffModule>(ModuleType::CreatureBuffModule);
    ModuleFactory::Register<CreatureMeeleModule>(ModuleType::CreatureMeeleModule);
}

} // namespace Varkoss
