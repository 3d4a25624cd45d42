/*
 * Ties each screen, window and list item class to the string its templates use, so a template that
 * names a component by string can be turned into the right C++ object. One function makes all the
 * registrations in a row and keeps no state of its own. A template naming one of these types can
 * be resolved only after it has run.
 */
#include "Varkoss/Screens/ScreensTypes.h"

// Defines how asset fields load; every type registered here reads some.
#include "Engine/Resources/Resources.h"
#include "Engine/Resources/TypeRegistry.h"
#include "Varkoss/Screens/CarInfoWindow.h"
#include "Varkoss/Screens/ConfirmWindow.h"
#include "Varkoss/Screens/DailySignUI.h"
#include "Varkoss/Screens/GameUI.h"
#include "Varkoss/Screens/GarageUI.h"
#include "Varkoss/Screens/LevelUpWindow.h"
#include "Varkoss/Screens/LobbyUI.h"
#include "Varkoss/Screens/PauseUI.h"
#include "Varkoss/Screens/PlayerInfoWindow.h"
#include "Varkoss/Screens/PlayerLevelUI.h"
#include "Varkoss/Screens/RushBtn.h"
#include "Varkoss/Screens/SettingWindow.h"
#include "Varkoss/Screens/SkillInfoWindow.h"
#include "Varkoss/Screens/SkillItem.h"
#include "Varkoss/Screens/StartUI.h"
#include "Varkoss/Screens/SummaryWindow.h"
#include "Varkoss/Screens/TipWindow.h"
#include "Varkoss/Screens/TurretInfoWindow.h"
#include "Varkoss/Screens/TurretUIItem.h"

namespace Varkoss {

// The string is the key, not the C++ name: a class may be renamed freely while its string stays,
// but a changed string must be changed in the templates too. A new component needs a line here and
// an include that gives its full definition, as Register takes the class as a template argument.
void RegisterScreensTypes() {
    Engine::TypeRegistry::Register<GameUI>("GameUI");
    Engine::TypeRegistry::Register<TurretUIItem>("TurretUIItem");
    Engine::TypeRegistry::Register<SkillItem>("SkillItem");
    Engine::TypeRegistry::Register<RushBtn>("RushBtn");
    Engine::TypeRegistry::Register<PauseUI>("PauseUI");
    Engine::TypeRegistry::Register<LobbyUI>("LobbyUI");
    // MapPanel and PlayerInfoPanel have no include named after them above; their definitions come
    // in through another of the headers, so trimming the includes can break these two lines.
    Engine::TypeRegistry::Register<MapPanel>("MapPanel");
    Engine::TypeRegistry::Register<PlayerInfoPanel>("PlayerInfoPanel");
    Engine::TypeRegistry::Register<SummaryWindow>("SummaryWindow");
    // Registered apart from its window because SummaryRewardItem::FillRow loads it as a template
    // of its own and looks it up on each child.
    Engine::TypeRegistry::Register<SummaryRewardItem>("SummaryRewardItem");
    Engine::TypeRegistry::Register<LevelUpWindow>("LevelUpWindow");
    Engine::TypeRegistry::Register<PlayerLevelUI>("PlayerLevelUI");
    Engine::TypeRegistry::Register<DailySignUI>("DailySignUI");
    Engine::TypeRegistry::Register<DailySignItem>("DailySignItem");
    Engine::TypeRegistry::Register<StartUI>("StartUI");
    Engine::TypeRegistry::Register<SettingWindow>("SettingWindow");
    Engine::TypeRegistry::Register<PlayerInfoWindow>("PlayerInfoWindow");
    Engine::TypeRegistry::Register<ConfirmWindow>("ConfirmWindow");
    Engine::TypeRegistry::Register<TipWindow>("TipWindow");
    Engine::TypeRegistry::Register<GarageUI>("GarageUI");
    Engine::TypeRegistry::Register<GarageCarSlot>("GarageCarSlot");
    Engine::TypeRegistry::Register<GarageTurretSlot>("GarageTurretSlot");
    Engine::TypeRegistry::Register<GarageSkillSlot>("GarageSkillSlot");
    Engine::TypeRegistry::Register<GarageCarItem>("GarageCarItem");
    Engine::TypeRegistry::Register<GarageTurretItem>("GarageTurretItem");
    Engine::TypeRegistry::Register<GarageSkillItem>("GarageSkillItem");
    Engine::TypeRegistry::Register<CarInfoWindow>("CarInfoWindow");
    Engine::TypeRegistry::Register<TurretInfoWindow>("TurretInfoWindow");
    Engine::TypeRegistry::Register<SkillInfoWindow>("SkillInfoWindow");
}

} // namespace Varkoss
