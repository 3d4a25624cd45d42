#pragma once

namespace Varkoss {

/// The battle's state, owned by GameController. Numbers are fixed.
enum class GameState : int {
    None = 0,     ///< no battle; also after a battle ends
    Ready = 1,    ///< built, not started
    Gaming = 2,   ///< running: only now do docks tick and the battle clock advance
    Guiding = 3,  ///< the tutorial holds the battle
    Pause = 4,    ///< paused, also while the result window shows
    GameOver = 5, ///< declared; nothing sets it
};

} // namespace Varkoss
