#pragma once

namespace Varkoss {

/// The game's result codes, carried in GameBase::ErrorInfo (0 is success).
struct GameError {
    static constexpr int NONE = 0;
    static constexpr int NOT_ENOUGH_GOLD = -10000;
    static constexpr int NOT_ENOUGH_DIAMOND = -10001;
    static constexpr int NOT_ENOUGN_FRAG = -10002; ///< not enough fragments
    static constexpr int REACH_MAX_LEVEL = -10003;
};

} // namespace Varkoss
