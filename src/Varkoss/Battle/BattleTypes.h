#pragma once

namespace Varkoss {

/// Registers the battle flow's component types (GameController, GameCamera, ChildrenLoopHelper) with the
/// engine. Safe to call more than once.
void RegisterBattleTypes();

} // namespace Varkoss
