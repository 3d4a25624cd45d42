#include "Varkoss/Battle/BattleTypes.h"

#include "Engine/Resources/TypeRegistry.h"
#include "Varkoss/Battle/GameController.h"

namespace Varkoss {

void RegisterBattleTypes() {
    Engine::TypeRegistry::Register<GameController>("GameController");
}

} // namespace Varkoss
