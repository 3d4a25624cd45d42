#include "Varkoss/Battle/BattleTypes.h"

#include "Engine/Resources/TypeRegistry.h"
#include "Varkoss/Battle/ChildrenLoopHelper.h"
#include "Varkoss/Battle/GameCamera.h"
#include "Varkoss/Battle/GameController.h"
#include "Varkoss/Battle/Wall.h"

namespace Varkoss {

void RegisterBattleTypes() {
    Engine::TypeRegistry::Register<GameController>("GameController");
    Engine::TypeRegistry::Register<GameCamera>("GameCamera");
    Engine::TypeRegistry::Register<ChildrenLoopHelper>("ChildrenLoopHelper");
    Engine::TypeRegistry::Register<Wall>("Wall");
}

} // namespace Varkoss
