/*
 * Enters the framework's components in the TypeRegistry, each under a name equal to its class
 * name.
 */
#include "GameBase/UI/UIFrameworkTypes.h"

#include "Engine/Resources/TypeRegistry.h"
#include "GameBase/UI/BlockRayCast.h"
#include "GameBase/UI/CloseButton.h"
#include "GameBase/UI/OpenWindowButton.h"
#include "GameBase/UI/TabsWidget.h"
#include "GameBase/UI/TouchEventHelper.h"
#include "GameBase/UI/UIElement.h"

namespace GameBase::UI {

void RegisterUIFrameworkTypes() {
    // The string is the name templates use, so changing one here means changing the templates that
    // name it; renaming the class alone does not affect them.
    Engine::TypeRegistry::Register<UIElement>("UIElement");
    Engine::TypeRegistry::Register<BlockRayCast>("BlockRayCast");
    Engine::TypeRegistry::Register<TouchEventHelper>("TouchEventHelper");
    Engine::TypeRegistry::Register<CloseButton>("CloseButton");
    Engine::TypeRegistry::Register<OpenWindowButton>("OpenWindowButton");
    Engine::TypeRegistry::Register<TabsWidget>("TabsWidget");
}

} // namespace GameBase::UI
