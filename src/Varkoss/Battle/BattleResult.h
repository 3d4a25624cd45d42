#pragma once
#include <string>

namespace Varkoss {

/// What one campaign battle came to, as the campaign mode hands it out once the battle is over
/// (the result window, `varkoss sim`).
struct BattleResult {
    int level = 0;
    bool isWin = false;
    /// Waves cleared in this battle; the last one counts when the battle is won.
    int waves = 0;
    /// Every enemy that went.
    int kills = 0;
    /// Tool boxes collected in this battle (the starting ones not counted).
    int toolBoxes = 0;
    /// Gold the summary paid (0 before it ran).
    int gold = 0;
    /// Battle-clock seconds played.
    double battleSeconds = 0.0;
};

} // namespace Varkoss
