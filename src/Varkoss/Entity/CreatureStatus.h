#pragma once

namespace Varkoss {

/// Declared vocabulary of a creature's activity; no behaviour depends on it.
enum class CreatureStatus : int { Idle = 0, Move = 1, Meele = 2, Shoot = 3 };

} // namespace Varkoss
