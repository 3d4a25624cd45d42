#include "Varkoss/Battle/BattleTypes.h"

#include "Engine/Resources/TypeRegistry.h"
#include "Varkoss/Battle/ChildrenLoopHelper.h"
#include "Varkoss/Battle/GameCamera.h"
#include "Varkoss/Battle/GameController.h"

namespace Varkoss {

void RegisterBattleTypes() {
    Engine::TypeRegistry::Register<GameController>("GameController");
    Engine::TypeRegistry::Register<GameCamera>("GameCamera");
    Engine::TypeRegistry::Register<ChildrenLoopHelper>("ChildrenLoopHelper");
}

} // namespace Varkoss
