#include "GameBase/GameBaseTypes.h"

#include "Engine/Resources/TypeRegistry.h"
#include "GameBase/GameBaseSetting.h"
#include "GameBase/GameMain.h"

namespace GameBase {

void RegisterGameBaseTypes() {
    Engine::TypeRegistry::Register<GameBaseSetting>("GameBaseSetting");
    Engine::TypeRegistry::Register<GameMain>("GameMain");
}

} // namespace GameBase
