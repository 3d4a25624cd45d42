#pragma once

namespace Varkoss {

/// Registers every settings table and gameplay record with the engine's type registry, so
/// assets and tools can name them. Safe to call more than once.
void RegisterDataTypes();

} // namespace Varkoss
