#pragma once

namespace GameBase {

/// Registers the framework's serialisable types with the engine. Safe to call more than once.
void RegisterGameBaseTypes();

} // namespace GameBase
