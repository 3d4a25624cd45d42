/*
 * Binds the entity components to the names templates list them by, then adds the engine's
 * animation types. Changing a string here stops templates that use the old name from finding the
 * class.
 */
#include "Varkoss/Entity/EntityTypes.h"

#include "Engine/Animation/AnimationTypes.h"
#include "Engine/Resources/TypeRegistry.h"
#include "Varkoss/Entity/ActorDock.h"
#include "Varkoss/Entity/CreatureDock.h"
#include "Varkoss/Entity/Dock.h"
#include "Varkoss/Entity/FrameEventReceiver.h"

namespace Varkoss {

void RegisterEntityTypes() {
    Engine::TypeRegistry::Register<Dock>("Dock");
    Engine::TypeRegistry::Register<ActorDock>("ActorDock");
    Engine::TypeRegistry::Register<CreatureDock>("CreatureDock");
    Engine::TypeRegistry::Register<FrameEventReceiver>("FrameEventReceiver");
    Engine::RegisterAnimationTypes();
}

} // namespace Varkoss
