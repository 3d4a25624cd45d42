#pragma once

namespace Varkoss {

/// Declared vocabulary of what an entity is doing; no behaviour depends on it.
enum class RoleStatus : int {
    None = 0,
    Stand = 1,
    Jump = 2,
    Move = 3,
    Attack = 4,
    Land = 5,
    Hold = 6,
    Aim = 7,
    Dying = 8
};

} // namespace Varkoss
