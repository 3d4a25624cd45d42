#pragma once

namespace Varkoss {

/// Registers the combat components (docks, CollisionHandler2D, DamageText, Wall) with the engine
/// and the combat modules with ModuleFactory. Safe to call more than once.
void RegisterCombatTypes();

} // namespace Varkoss
