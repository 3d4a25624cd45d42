#pragma once

namespace Varkoss {

/// Keys of the battle broadcasts on the event bus. Parameters, where any, are listed per value.
enum class GameEvent : int {
    OnGameStart = 0,      ///< ClassicMode.Start; none
    OnGamePause = 1,      ///< SetPause from Gaming; none
    OnGuideStart = 2,     ///< SetGuiding when not already guiding; none
    OnGameResume = 3,     ///< SetGaming from Pause; none
    OnGameOver = 4,       ///< never broadcast
    OnSpawnBoss = 5,      ///< never broadcast
    OnHeightChange = 6,   ///< never broadcast
    OnJumpOff = 7,        ///< never broadcast
    OnSpawnTurret = 8,    ///< the new turret dock
    OnDespawnTurret = 9,  ///< the removed turret dock
    OnLevelUp = 10,       ///< none
    OnNextWave = 11,      ///< the displayed wave number (int)
    OnTurretUpgrade = 12, ///< the turret's new record (TurretData)
    OnBossWave = 13,      ///< none
    // The game's own, from 100 on.
    OnPlayerReplaced = 100, ///< the old car's object (or null), the new car's object
    OnToolBoxFly = 101,     ///< the tool box dock that begins to fly to the screen
};

} // namespace Varkoss
