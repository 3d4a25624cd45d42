#pragma once

namespace Varkoss {

/// Registers the enemy library's components (EnemyDock, BehaviourComponent, ParentOffsetAnchor)
/// with the engine so templates can name them, and its module classes (EnemyControlModule,
/// EnemyCoreModule, EnemyPathModule, EnemyMoveModule, and the melee stand-in while no other
/// library fills CreatureMeeleModule) with ModuleFactory. Safe to call more than once.
void RegisterEnemyTypes();

} // namespace Varkoss
