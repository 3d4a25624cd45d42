#pragma once

namespace Varkoss {

/// Declared vocabulary of the entity kinds; no behaviour depends on it.
enum class ActorType : int { Car = 0, Turret = 1, Enemy = 2, Boss = 3, Bullet = 4 };

} // namespace Varkoss
