/*
 * Fetches the dock's target search module by kind, or null without a dock.
 */
#include "Varkoss/Enemy/SearchBehaviour.h"

#include "Varkoss/Enemy/ModuleOfKind.h"

namespace Varkoss {

void SearchBehaviour::Init(CreatureDock* dock) {
    CreatureBehaviour::Init(dock);
    searchEnemyModule = dock ? ModuleOfKind(*dock, ModuleType::ActorSearchEnemyModule) : nullptr;
}

} // namespace Varkoss
