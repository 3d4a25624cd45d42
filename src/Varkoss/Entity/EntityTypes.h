#pragma once

namespace Varkoss {

/// Registers the entity framework's component types (Dock, ActorDock, CreatureDock, the frame-event
/// receiver, and the engine's animator) with the engine, so templates can list them. Module
/// classes join ModuleFactory through their own library's registration function. Safe to call
/// more than once.
void RegisterEntityTypes();

} // namespace Varkoss
