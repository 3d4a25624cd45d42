#pragma once
#include "Engine/Core/Log.h"
#include "Varkoss/Data/LevelData.h"

namespace Varkoss {

/// Stand-in for PlayerDataManager until the player profile is built: the default profile's
/// values, no next level, and saving only logs.
struct PlayerDataStandIn {
    static float AEVolume() { return 1.0f; }
    static float BGMVolume() { return 1.0f; }
    /// The level after the highest completed one; a new profile's is not known yet here.
    static const LevelData* GetNextLevel() { return nullptr; }
    static void SavePlayerData() {
        Engine::Log::Info(
            "[stand-in] PlayerDataManager.SavePlayerData: would save the profile under \"Player\"");
    }
};

} // namespace Varkoss
