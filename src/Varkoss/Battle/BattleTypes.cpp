/*
 * Registers the battle components with the engine's TypeRegistry, each under a string equal to its
 * class name. BattleBoot::RegisterAllTypes calls it after the data types and before the entity
 * types. A new battle component needs its header and its own line here.
 */
#include "Varkoss/Battle/BattleTypes.h"

#include "Engine/Resources/TypeRegistry.h"
#include "Varkoss/Battle/ChildrenLoopHelper.h"
#include "Varkoss/Battle/GameCamera.h"
#include "Varkoss/Battle/GameController.h"
#include "Varkoss/Battle/PositionFixer.h"
#include "Varkoss/Battle/ShadowHandler2D.h"
#include "Varkoss/Battle/VFXDespawner.h"
#include "Varkoss/Battle/Wall.h"

namespace Varkoss {

void RegisterBattleTypes() {
    Engine::TypeRegistry::Register<GameController>("GameController");
    Engine::TypeRegistry::Register<GameCamera>("GameCamera");
    Engine::TypeRegistry::Register<ChildrenLoopHelper>("ChildrenLoopHelper");
    Engine::TypeRegistry::Register<Wall>("Wall");
    Engine::TypeRegistry::Register<ShadowHandler2D>("ShadowHandler2D");
    Engine::TypeRegistry::Register<VFXDespawner>("VFXDespawner");
    Engine::TypeRegistry::Register<PositionFixer>("PositionFixer");
}

} // namespace Varkoss
