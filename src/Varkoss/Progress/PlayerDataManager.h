#pragma once
#include "GameBase/ErrorInfo.h"
#include "GameBase/EventValue.h"
#include "GameBase/Singleton.h"
#include "Varkoss/Data/CarData.h"
#include "Varkoss/Data/LevelData.h"
#include "Varkoss/Data/PlayerLevelData.h"
#include "Varkoss/Data/SkillData.h"
#include "Varkoss/Data/TurretData.h"
#include "Varkoss/Progress/Player.h"

#include <memory>
#include <string>

namespace Varkoss {

/// Owns the one profile of the run: loads it from the preference key "Player" on first use,
/// repairs it against the settings tables and saves it; the currencies, experience and campaign
/// records; ownership, locks, equipping and buy-or-upgrade of cars, turrets and skills.
/// Main thread only. The store is written only by SavePlayerData, ReplacePlayerData, a successful
/// Update* and the load that finds no readable profile. Nothing is ever written over a saved
/// profile that could not be read: an unreadable value is kept aside first, and a store that
/// could not be read at all is not written this run.
class PlayerDataManager : public GameBase::Singleton<PlayerDataManager> {
public:
    /// Slots a repaired profile has at least.
    static constexpr int TURRET_SLOT_COUNT = 5;
    static constexpr int SKILL_SLOT_COUNT = 3;
    /// An unreadable saved value is kept under this prefix and the UTC time; the newest few stay.
    static constexpr const char* UNREADABLE_KEY_PREFIX = "Player.unreadable.";
    static constexpr int UNREADABLE_KEPT = 5;

    /// What the load of this run found.
    enum class LoadState {
        NotLoaded,
        Loaded,     ///< the saved profile
        New,        ///< no saved profile: a new one, saved at once unless read-only
        Unreadable, ///< a saved value that does not decode or breaks the limits: a new profile
                    ///< replaces it, the value kept aside first (KeptAsideKey) unless read-only
        StoreFailed ///< the store could not be read (locked, failing): a new profile in memory
                    ///< only; nothing is saved this run. Not logged: the caller reports
                    ///< LoadProblem and plays nothing.
    };

    // ---- the profile ----
    /// The current profile, loaded and repaired on first use. Lives until ResetInstance.
    Player& PlayerInfo();
    /// Loads the saved profile; anything unreadable is replaced by a new profile that is saved
    /// at once. Returns the profile now held (not yet repaired).
    Player& LoadPlayerData();
    /// Pads short slot lists, grants the free level-1 cars, turrets and skills, and turns a
    /// recorded level of 0 into 1. Does not save.
    void CheckPlayerData();
    /// Writes the profile under "Player"; false (the store logs why) when it was not stored.
    bool SavePlayerData();
    /// Replaces the held profile with `player` and saves it (`varkoss profile load`). Listeners
    /// bound to the old profile's values are not carried over. False when it was not stored.
    bool ReplacePlayerData(const Player& player);

    LoadState GetLoadState() const { return m_loadState; }
    /// Why the saved profile was not used (Unreadable, StoreFailed); empty otherwise.
    const std::string& LoadProblem() const { return m_loadProblem; }
    /// The preference key the unreadable value was kept under; empty when none was kept.
    const std::string& KeptAsideKey() const { return m_keptAsideKey; }
    /// Read-only (`varkoss profile dump`): loading writes nothing and saving is refused.
    /// Set before the first access of the profile. Leaving read-only forgets a profile loaded
    /// meanwhile, so the next access loads it again with the writes a load makes.
    void SetReadOnly(bool readOnly);

    // ---- currencies: Add never saves and stops at the int range; Reduce takes only what is held ----
    void AddGold(int amount);
    void AddDiamond(int amount);
    void AddEngineModule(int amount);
    void AddArmingModule(int amount);
    void AddToolCase(int amount);
    /// False and no change when less than `amount` is held or `amount` is negative.
    bool ReduceGold(int amount);
    bool ReduceDiamond(int amount);
    bool ReduceEngineModule(int amount);
    bool ReduceArmingModule(int amount);
    bool ReduceToolCase(int amount);

    // ---- experience and campaign ----
    /// Adds experience, levelling up (and paying each level's reward) as often as it reaches;
    /// at the last level experience stops at that level's threshold.
    void AddExp(int amount);
    /// The player level table's row for the current level, or null. Points into the table.
    const PlayerLevelData* GetCurLevelData();
    /// How many turrets the car may carry at the current level; 0 without a level row.
    int GetMaxTurretCount();
    /// The campaign level after the highest one won, or null. Points into the table.
    const LevelData* GetNextLevel();
    /// Each stores the value when it beats the record and then returns true.
    bool UpdateMaxCompletedLevel(int level);
    bool UpdateMaxCompletedWave(int wave);
    bool UpdateMaxKillOneTurn(int kills);

    // ---- ownership and locks ----
    /// Whether the kind's lock rule holds. A chain of "unlocked with that kind" rules that comes
    /// back to a kind already seen is a fault in the data and reads as locked.
    bool IsUnlockCar(int type);
    bool IsUnlockTurret(int type);
    /// Skills locked by a kind follow the turret table.
    bool IsUnlockSkill(int type);
    /// Whether some owned pair has that kind at `level` or above.
    bool IsOwnedCar(int type, int level);
    bool IsOwnedTurret(int type, int level);
    bool IsOwnedSkill(int type, int level);
    /// The level of the first owned pair of that kind, or -1.
    int GetCarLevel(int type);
    int GetTurretLevel(int type);
    int GetSkillLevel(int type);
    /// The table row at the owned level, or null when not owned. Points into the table.
    const CarData* GetOwnedCarData(int type);
    const TurretData* GetOwnedTurretData(int type);
    const SkillData* GetOwnedSkillData(int type);

    // ---- equipping (no ownership check: the garage offers only owned kinds) ----
    bool IsEquipCar(int type);
    bool IsEquipTurret(int type);
    bool IsEquipSkill(int type);
    void SetCar(int type);
    /// Puts the kind in the slot, emptying any other slot that held it; 0 empties the slot.
    /// An index outside the slots is ignored.
    void SetTurret(int type, int index);
    void SetSkill(int type, int index);

    // ---- buy or upgrade ----
    /// Buys level 1 or upgrades by one level, paying fragments then gold, and saves on success.
    /// Codes: ErrorInfo::None; GameError NOT_ENOUGN_FRAG, NOT_ENOUGH_GOLD, REACH_MAX_LEVEL;
    /// ErrorInfo::Unknown for a locked kind or a row missing from the table. A refusal changes nothing.
    GameBase::ErrorInfo UpdateCar(int type);
    GameBase::ErrorInfo UpdateTurret(int type);
    GameBase::ErrorInfo UpdateSkill(int type);

protected:
    /// Pays the current level's reward, then raises the level by one.
    void LevelUp();

private:
    /// A new profile with the game settings' first car, turret and skill kinds.
    static Player NewProfile();
    /// Copies an unreadable saved value to a new key and drops the oldest copies; false when
    /// the copy could not be stored.
    bool KeepAside(const std::string& value);

    std::unique_ptr<Player> m_player;
    LoadState m_loadState = LoadState::NotLoaded;
    std::string m_loadProblem;
    std::string m_keptAsideKey;
    bool m_readOnly = false;
};

} // namespace Varkoss
