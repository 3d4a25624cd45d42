#include "Varkoss/Screens/ScreensTypes.h"

// Defines how asset fields load; every type registered here reads some.
#include "Engine/Resources/Resources.h"
#include "Engine/Resources/TypeRegistry.h"
#include "Varkoss/Screens/GameUI.h"
#include "Varkoss/Screens/PauseWindowStandIn.h"
#include "Varkoss/Screens/RushBtn.h"
#include "Varkoss/Screens/SkillItem.h"
#include "Varkoss/Screens/TurretUIItem.h"

namespace Varkoss {

void RegisterScreensTypes() {
    Engine::TypeRegistry::Register<GameUI>("GameUI");
    Engine::TypeRegistry::Register<TurretUIItem>("TurretUIItem");
    Engine::TypeRegistry::Register<SkillItem>("SkillItem");
    Engine::TypeRegistry::Register<RushBtn>("RushBtn");
    Engine::TypeRegistry::Register<PauseWindowStandIn>("PauseWindowStandIn");
}

} // namespace Varkoss
