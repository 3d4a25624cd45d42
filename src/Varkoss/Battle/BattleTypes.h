#pragma once

namespace Varkoss {

/// Registers the battle flow's component types (GameController) with the engine. Safe to call
/// more than once.
void RegisterBattleTypes();

} // namespace Varkoss
