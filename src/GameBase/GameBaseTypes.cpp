/*
 * Enters three framework types in the engine's type registry, each under a string that is the same
 * as its class name.
 */
#include "GameBase/GameBaseTypes.h"

#include "Engine/Resources/TypeRegistry.h"
#include "GameBase/DebugInfoHelper.h"
#include "GameBase/GameBaseSetting.h"
#include "GameBase/GameMain.h"

namespace GameBase {

void RegisterGameBaseTypes() {
    Engine::TypeRegistry::Register<GameBaseSetting>("GameBaseSetting");
    Engine::TypeRegistry::Register<GameMain>("GameMain");
    Engine::TypeRegistry::Register<DebugInfoHelper>("DebugInfoHelper");
}

} // namespace GameBase
