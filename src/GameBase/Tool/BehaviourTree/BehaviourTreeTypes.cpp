/*
 * Ties the component class to its registered string, which must stay identical to the name that
 * templates use.
 */
#include "GameBase/Tool/BehaviourTree/BehaviourTreeTypes.h"

#include "Engine/Resources/TypeRegistry.h"
#include "GameBase/Tool/BehaviourTree/BehaviourTreeMono.h"

namespace GameBase::Tool::BehaviourTree {

void RegisterBehaviourTreeTypes() {
    Engine::TypeRegistry::Register<BehaviourTreeMono>("BehaviourTreeMono");
}

} // namespace GameBase::Tool::BehaviourTree
