#pragma once

namespace Varkoss {

/// Constants of the game.
struct GameDefine {
    /// Preference key of the saved profile.
    static constexpr const char* SAVE_DATA_KEY = "Player";
};

} // namespace Varkoss
