#pragma once

namespace Varkoss {

/// Registers the entity framework's component types (Dock, ActorDock, CreatureDock and the
/// animator stand-in) with the engine, so templates can list them with their fields. Module
/// classes join ModuleFactory through their own library's registration function. Safe to call
/// more than once.
void RegisterEntityTypes();

} // namespace Varkoss
