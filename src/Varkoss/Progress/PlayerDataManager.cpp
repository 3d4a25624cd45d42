/*
 * Keeps the player's profile in memory and applies spending, experience, records, equipping and
 * purchases to it. The public operations reach the profile through PlayerInfo, so whichever runs
 * first triggers the load and the repair. What the load found stays in m_loadState, and together
 * with m_readOnly it decides whether SavePlayerData may write. Most changes stay in memory until a
 * caller saves; a successful purchase saves by itself. Cars, turrets and skills share the
 * templates in the unnamed namespace, which take a settings table and the matching owned list of
 * (kind, level) pairs.
 */
#include "Varkoss/Progress/PlayerDataManager.h"

#include "Engine/Core/Log.h"
#include "Engine/Platform/PreferenceStore.h"
#include "GameBase/Util/SerializeUtil.h"
#include "Varkoss/Data/CarSetting.h"
#include "Varkoss/Data/GameSetting.h"
#include "Varkoss/Data/LevelSetting.h"
#include "Varkoss/Data/PlayerLevelSetting.h"
#include "Varkoss/Data/SkillSetting.h"
#include "Varkoss/Data/TurretSetting.h"
#include "Varkoss/Progress/ItemManager.h"
#include "Varkoss/Progress/PlayerCodec.h"
#include "Varkoss/Progress/PlayerLimits.h"
#include "Varkoss/World/GameDefine.h"
#include "Varkoss/World/GameError.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <ctime>

namespace Varkoss {

using GameBase::ErrorInfo;
using OwnedList = std::vector<std::pair<int, int>>;

namespace {

// Lock rule numbers, shared by the car, turret and skill lock enumerations.
constexpr int LOCK_NONE = 0;
// lockCoe is then another kind: a car for cars, but a turret for both turrets and skills.
constexpr int LOCK_KIND = 1;
// lockCoe is then the lowest player level that opens the kind.
constexpr int LOCK_PLAYER_LEVEL = 2;
// lockCoe is then the lowest maxCompletedLevel that opens the kind.
constexpr int LOCK_GAME_LEVEL = 3;

// Takes a wide value so that the caller's sum is complete before it is cut to the int range:
// 2147483647 + 1 arrives as 2147483648 and comes back as 2147483647.
int ClampToInt(long long value) {
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// Adding stops at the int range: a wrapped sum would turn a full purse negative.
void Add(GameBase::EventValue<int>& value, int amount) {
    // The cast must come before the addition, since adding two ints could overflow before
    // ClampToInt sees the result.
    value.SetValue(ClampToInt(static_cast<long long>(value.Value()) + amount));
}

// A negative amount would add instead of take, so it is refused like an amount not held.
bool Reduce(GameBase::EventValue<int>& value, int amount) {
    // Past this test the amount lies between 0 and the held value, so the subtraction can neither
    // overflow nor go below zero.
    if (amount < 0 || value.Value() < amount) return false;
    value.SetValue(value.Value() - amount);
    return true;
}

// Looks at all pairs, while LevelOf stops at the first of the kind. With (3,1) and (3,4) in the
// list, Owns(3, 4) is true although LevelOf(3) gives 1.
bool Owns(const OwnedList& owned, int type, int level) {
    return std::any_of(owned.begin(), owned.end(),
                       [&](const auto& p) { return p.first == type && p.second >= level; });
}

int LevelOf(const OwnedList& owned, int type) {
    for (const auto& [kind, level] : owned)
        if (kind == type) return level;
    // Lies below any level a table lookup is tried for; OwnedRow relies on that to tell "not
    // owned" apart.
    return -1;
}

// Only grows the list: slots beyond `count` in a loaded profile stay, and new ones get 0, the
// empty slot.
void PadSlots(std::vector<int>& slots, int count) {
    if (static_cast<int>(slots.size()) < count) slots.resize(static_cast<size_t>(count), 0);
}

// Moves a kind rather than swapping it: with slots 4, 7, 0, putting 7 at index 0 gives 7, 0, 0,
// and the 4 is gone from the slots.
void SetSlot(std::vector<int>& slots, int type, int index) {
    // Comes before the loop, so a bad index does not take the kind out of the slot it already has.
    if (index < 0 || index >= static_cast<int>(slots.size())) return;
    for (size_t i = 0; i < slots.size(); ++i)
        if (static_cast<int>(i) != index && slots[i] == type) slots[i] = 0;
    slots[static_cast<size_t>(index)] = type;
}

bool Holds(const std::vector<int>& slots, int type) {
    // Without the test for 0, any empty slot would make kind 0 read as equipped.
    return type != 0 && std::find(slots.begin(), slots.end(), type) != slots.end();
}

// The three kind tables under one set of names.
const CarData* RowOf(const CarSetting& t, int type, int level) {
    return t.GetCarByTypeAndLevel(type, level);
}
const TurretData* RowOf(const TurretSetting& t, int type, int level) {
    return t.GetTurretByTypeAndLevel(type, level);
}
const SkillData* RowOf(const SkillSetting& t, int type, int level) {
    return t.GetSkillByTypeAndLevel(type, level);
}
// Needed only for tables that FollowLockChain walks. Skills have no overload because their kind
// locks lead into the turret table.
size_t KindCount(const CarSetting& t) {
    return t.carDict.Kinds().size();
}
size_t KindCount(const TurretSetting& t) {
    return t.turretDict.Kinds().size();
}

// Returns a pointer to the table's own row. Null covers three cases: no table, a kind not owned,
// and an owned level the table lookup does not find.
template <class Table> const auto* OwnedRow(const Table* table, const OwnedList& owned, int type) {
    const int level = LevelOf(owned, type);
    return table && level >= 0 ? RowOf(*table, type, level) : nullptr;
}

// Decides the rules that need only the profile. A number it does not know reads as locked, and so
// does LOCK_KIND, which callers must resolve first.
bool LevelRuleHolds(int rule, int coe, const Player& p) {
    if (rule == LOCK_PLAYER_LEVEL) return p.level.Value() >= coe;
    if (rule == LOCK_GAME_LEVEL) return p.maxCompletedLevel >= coe;
    return rule == LOCK_NONE;
}

// Follows "unlocked with kind lockCoe" through the table. A chain that takes more steps than
// the table has kinds has met a kind twice: a cycle in the data, which reads as locked.
template <class Table> bool FollowLockChain(const Table* table, int type, const Player& p) {
    if (!table) return false;
    // A chain without a cycle visits each kind at most once, so it ends within this bound. In a
    // table of two kinds locked by each other, the lookups go 1, 2, 1, then the loop ends and the
    // kind is locked.
    for (size_t step = 0; step <= KindCount(*table); ++step) {
        // The lock is read from the level 1 row, whatever level the player owns.
        const auto* row = RowOf(*table, type, 1);
        // A kind without a level 1 row is locked, and so is everything whose chain leads to it.
        if (!row) return false;
        const int rule = static_cast<int>(row->lockType);
        // The first kind in the chain with another rule decides for the whole chain. The kinds
        // passed on the way need not be owned.
        if (rule != LOCK_KIND) return LevelRuleHolds(rule, row->lockCoe, p);
        type = row->lockCoe;
    }
    return false;
}

// All checks come first, then the payment, then the change to the owned list, then one save, so a
// refusal leaves the profile as it was. `owned` refers into the held profile, so nothing called
// from here may replace that profile.
template <class Table>
ErrorInfo BuyOrUpgrade(PlayerDataManager& self, const Table* table, OwnedList& owned, int type,
                       bool unlocked) {
    // A locked kind is refused: reporting success for a purchase that did not happen would mislead.
    if (!unlocked || !table) return ErrorInfo::Unknown;
    ItemManager& items = *ItemManager::Instance();
    const int gold = self.PlayerInfo().gold.Value();
    // The iterator is used again after the payment, so no pair may be added to or removed from
    // `owned` in between.
    const auto pair =
        std::find_if(owned.begin(), owned.end(), [&](const auto& p) { return p.first == type; });
    if (pair != owned.end()) {
        const int level = pair->second;
        // Also refuses a level above the table's last, which a loaded profile could hold.
        if (level >= table->GetMaxLevel(type)) return ErrorInfo(GameError::REACH_MAX_LEVEL);
        const auto* cur = RowOf(*table, type, level);
        const auto* next = RowOf(*table, type, level + 1);
        // A gap in the table's levels, or an owned level below 1: no row says what it costs.
        if (!cur || !next) return ErrorInfo::Unknown;
        // The fragment item comes from the current level's row, but the count and the price come
        // from the next one. Going from level 2 to 3 takes the item named in row 2, in the amount
        // and at the price of row 3. When both fragments and gold are short, fragments are
        // reported.
        if (items.GetItemNum(cur->fragmentID) < next->fragment) return ErrorInfo(GameError::NOT_ENOUGN_FRAG);
        if (gold < next->price) return ErrorInfo(GameError::NOT_ENOUGH_GOLD);
        // Paid only after the gold check too; otherwise a lack of gold would cost the player the
        // fragments.
        items.ReduceItem(cur->fragmentID, next->fragment);
        // A price below zero is charged as 0, since ReduceGold refuses negative amounts.
        self.ReduceGold(std::max(0, next->price));
        pair->second = level + 1;
        self.SavePlayerData();
        return ErrorInfo::None;
    }
    // For a first purchase the item, the count and the price all come from the level 1 row.
    const auto* first = RowOf(*table, type, 1);
    if (!first) return ErrorInfo::Unknown;
    if (items.GetItemNum(first->fragmentID) < first->fragment) return ErrorInfo(GameError::NOT_ENOUGN_FRAG);
    if (gold < first->price) return ErrorInfo(GameError::NOT_ENOUGH_GOLD);
    items.ReduceItem(first->fragmentID, first->fragment);
    self.ReduceGold(std::max(0, first->price));
    owned.emplace_back(type, 1);
    self.SavePlayerData();
    return ErrorInfo::None;
}

} // namespace

// ---- the profile ----

Player& PlayerDataManager::PlayerInfo() {
    // The returned reference is good only while this profile object is held: another
    // LoadPlayerData, ReplacePlayerData or leaving read-only destroys it.
    if (!m_player) {
        LoadPlayerData();
        CheckPlayerData();
    }
    return *m_player;
}

// Sets m_player on every path, which PlayerInfo counts on when it dereferences the pointer.
// Calling this again discards the held profile, including unsaved changes.
Player& PlayerDataManager::LoadPlayerData() {
    Engine::PreferenceStore& store = Engine::PreferenceStore::Shared();
    const auto found = store.Read(GameDefine::SAVE_DATA_KEY);
    // Must be cleared first: further down, an empty problem text is what tells a missing profile
    // from an unreadable one.
    m_loadProblem.clear();
    m_keptAsideKey.clear();
    if (found.Failed()) {
        // Not "no profile": the player's profile may be right there. Play nothing over it.
        m_loadState = LoadState::StoreFailed;
        m_loadProblem = found.error;
        // The caller says so: the game refuses to play, the commands exit with the reason.
        m_player = std::make_unique<Player>(NewProfile());
        return *m_player;
    }
    // An empty saved value counts as no profile, so it is neither reported nor kept aside.
    if (found.Found() && !found.value.empty()) {
        m_player = PlayerCodec::FromText(found.value);
        if (!m_player) {
            m_loadProblem = "it does not decode as a profile";
        } else if (std::string why = PlayerLimits::CheckShape(*m_player); !why.empty()) {
            m_loadProblem = why;
            // Dropping the decoded profile sends a value that breaks the limits down the same path
            // as one that does not decode.
            m_player.reset();
        }
        if (m_player) {
            m_loadState = LoadState::Loaded;
            return *m_player;
        }
    }
    m_loadState = m_loadProblem.empty() ? LoadState::New : LoadState::Unreadable;
    m_player = std::make_unique<Player>(NewProfile());
    // Leaves before both writes. The state may then be Unreadable with no key in m_keptAsideKey.
    if (m_readOnly) return *m_player;
    if (m_loadState == LoadState::Unreadable) {
        // Has to happen before the save below, which writes to the key the unreadable value still
        // occupies.
        if (!KeepAside(found.value)) {
            // This state makes SavePlayerData refuse from now on, so the only copy of the old
            // value stays where it is.
            m_loadState = LoadState::StoreFailed;
            m_loadProblem = "the unreadable saved profile could not be kept aside in " + store.DbPath();
            return *m_player;
        }
        Engine::Log::Error("the saved profile could not be read (" + m_loadProblem +
                           "); it is kept under the key \"" + m_keptAsideKey + "\" in " + store.DbPath() +
                           " and a new profile replaces it");
    }
    // SavePlayerData calls PlayerInfo; with m_player already set, that does not start a second
    // load. What is stored here is the profile before CheckPlayerData.
    SavePlayerData();
    return *m_player;
}

void PlayerDataManager::SetReadOnly(bool readOnly) {
    // A read-only load may have put a new profile in memory without keeping the unreadable value
    // aside. If it stayed held, the next save would overwrite that value.
    if (m_readOnly && !readOnly) {
        m_player.reset();
        m_loadState = LoadState::NotLoaded;
    }
    m_readOnly = readOnly;
}

// Stores the copy first and prunes afterwards. With seven keys and five to keep, indexes 0 and 1
// are deleted. The new key is exempt even if it sorts among the oldest, as it can after the clock
// is set back.
bool PlayerDataManager::KeepAside(const std::string& value) {
    Engine::PreferenceStore& store = Engine::PreferenceStore::Shared();
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char stamp[96]; // room for any int the fields could hold, so the compiler sees no truncation
    // Zero-padded fields from year down to millisecond make text order equal time order, which the
    // pruning depends on. tm_mon counts from 0, so January becomes 01.
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
    std::string key = std::string(UNREADABLE_KEY_PREFIX) + stamp;
    // Two in one millisecond keep both.
    for (int n = 2; n < 100; ++n) {
        const auto taken = store.Read(key);
        // Without an answer it is unknown whether the key is taken, and writing could replace an
        // earlier copy.
        if (taken.Failed()) return false;
        if (!taken.Found()) break;
        // The first clash gives the suffix ".2", the next ".3"; each new key is tried on the
        // following pass.
        key = std::string(UNREADABLE_KEY_PREFIX) + stamp + "." + std::to_string(n);
    }
    if (!store.SetString(key, value)) return false;
    // Set only after the write succeeded, so a key given here does hold the copy.
    m_keptAsideKey = key;
    // Keys sort by time; the newest copies stay. A failed clean-up only leaves an extra copy.
    if (const auto keys = store.KeysWithPrefix(UNREADABLE_KEY_PREFIX))
        for (size_t i = 0; i + UNREADABLE_KEPT < keys->size(); ++i)
            if ((*keys)[i] != key) store.DeleteKey((*keys)[i]);
    return true;
}

// Can run repeatedly: a kind already owned at level 1 or above gets no second pair. A settings
// table that is not available just skips its grants.
void PlayerDataManager::CheckPlayerData() {
    // Calls the load directly; PlayerInfo would run this method once more from inside.
    if (!m_player) LoadPlayerData();
    Player& p = *m_player;
    PadSlots(p.turretsType, TURRET_SLOT_COUNT);
    PadSlots(p.skillsType, SKILL_SLOT_COUNT);
    // Free level-1 kinds are granted here rather than bought.
    if (const auto cars = CarSetting::Asset())
        for (const CarData& row : cars->carList)
            if (row.level == 1 && row.price == 0 && row.lockType == CarLockType::None &&
                !Owns(p.ownedCarList, row.type, 1))
                p.ownedCarList.emplace_back(row.type, 1);
    // Unlike cars, turrets and skills are granted whatever their price; only the level and the
    // lock count.
    if (const auto turrets = TurretSetting::Asset())
        for (const TurretData& row : turrets->turretList)
            if (row.level == 1 && row.lockType == TurretLockType::None &&
                !Owns(p.ownedTurretList, row.type, 1))
                p.ownedTurretList.emplace_back(row.type, 1);
    if (const auto skills = SkillSetting::Asset())
        for (const SkillData& row : skills->skillList)
            if (row.level == 1 && row.lockType == SkillLockType::None && !Owns(p.ownedSkillList, row.type, 1))
                p.ownedSkillList.emplace_back(row.type, 1);
    if (p.recordedLevel == 0) p.recordedLevel = 1;
}

bool PlayerDataManager::SavePlayerData() {
    // Settles m_loadState before it is tested. Without this, a save as the first call would still
    // see NotLoaded and pass the StoreFailed check.
    PlayerInfo();
    if (m_readOnly) return false;
    // Refused without a word: whoever loaded reports why (the load could not read the store).
    if (m_loadState == LoadState::StoreFailed) return false;
    return GameBase::Util::SerializeUtil::SaveToPlayerPref(GameDefine::SAVE_DATA_KEY,
                                                           PlayerCodec::ToGraph(PlayerInfo()));
}

bool PlayerDataManager::ReplacePlayerData(const Player& player) {
    if (m_readOnly) return false;
    // Loading first keeps an unreadable saved value aside; a store that cannot be read refuses.
    PlayerInfo();
    if (m_loadState == LoadState::StoreFailed) return false;
    // The copy is made before the old profile is released, so `player` may be the held profile
    // itself. References taken from PlayerInfo earlier are invalid afterwards.
    m_player = std::make_unique<Player>(player);
    m_loadState = LoadState::Loaded;
    return SavePlayerData();
}

Player PlayerDataManager::NewProfile() {
    if (const auto settings = GameSetting::Asset())
        return Player::CreateDefault(settings->initalCar, settings->initalTurret, settings->initalSkill);
    // Without game settings there are no starting kinds to pass on.
    return Player();
}

// ---- currencies ----

void PlayerDataManager::AddGold(int amount) {
    Add(PlayerInfo().gold, amount);
}
void PlayerDataManager::AddDiamond(int amount) {
    Add(PlayerInfo().diamond, amount);
}
void PlayerDataManager::AddEngineModule(int amount) {
    Add(PlayerInfo().engineModule, amount);
}
void PlayerDataManager::AddArmingModule(int amount) {
    Add(PlayerInfo().armingModule, amount);
}
void PlayerDataManager::AddToolCase(int amount) {
    Add(PlayerInfo().toolCase, amount);
}
// Does not save, like the other Reduce methods. BuyOrUpgrade saves once, after fragments, gold and
// the owned level have all changed.
bool PlayerDataManager::ReduceGold(int amount) {
    return Reduce(PlayerInfo().gold, amount);
}
bool PlayerDataManager::ReduceDiamond(int amount) {
    return Reduce(PlayerInfo().diamond, amount);
}
bool PlayerDataManager::ReduceEngineModule(int amount) {
    return Reduce(PlayerInfo().engineModule, amount);
}
bool PlayerDataManager::ReduceArmingModule(int amount) {
    return Reduce(PlayerInfo().armingModule, amount);
}
bool PlayerDataManager::ReduceToolCase(int amount) {
    return Reduce(PlayerInfo().toolCase, amount);
}

// ---- experience and campaign ----

void PlayerDataManager::AddExp(int amount) {
    // Experience is a running total that level-ups do not reset, and each row holds the total that
    // ends its level. With thresholds 100 and 250, a level 1 player at 80 who gains 50 is set to
    // 100, rises to level 2 with 30 left, and ends at 130.
    Player& p = PlayerInfo();
    const auto table = PlayerLevelSetting::Asset();
    long long left = amount; // wide: a loaded profile may sit anywhere in the int range
    for (;;) {
        const PlayerLevelData* row = table ? table->GetPlayerLevelData(p.level.Value()) : nullptr;
        const long long cur = p.exp.Value();
        if (!row) {
            // A level the table does not know has no threshold: keep the experience, no level-up.
            p.exp.SetValue(ClampToInt(cur + left));
            return;
        }
        const long long need = row->exp;
        if (cur + left < need) {
            p.exp.SetValue(ClampToInt(cur + left));
            return;
        }
        // Stops at the threshold for now; the remainder is added on the next pass, against the
        // next level's row.
        p.exp.SetValue(row->exp);
        // Returning before LevelUp also means the last level's reward is not paid here. `table`
        // cannot be null at this point, because a row was found.
        if (p.level.Value() >= table->GetMaxLevel()) return; // the rest is dropped at the last level
        LevelUp();
        // If a loaded profile is already above the threshold, this adds the surplus back: at 120
        // with a threshold of 100, a gain of 10 leaves 30, so the total still comes to 130.
        left -= need - cur;
        if (left <= 0) return;
    }
}

// A level without a row pays nothing, but the level still rises.
void PlayerDataManager::LevelUp() {
    Player& p = PlayerInfo();
    if (const auto table = PlayerLevelSetting::Asset())
        if (const PlayerLevelData* row = table->GetPlayerLevelData(p.level.Value()))
            ItemManager::Instance()->AddItem(row->reward, row->rewardNum);
    // Must follow the reward lookup, which uses the level being left: going from 4 to 5 pays row
    // 4. At INT_MAX the level stays put instead of overflowing.
    if (p.level.Value() < INT_MAX) p.level.SetValue(p.level.Value() + 1);
}

const PlayerLevelData* PlayerDataManager::GetCurLevelData() {
    const auto table = PlayerLevelSetting::Asset();
    return table ? table->GetPlayerLevelData(PlayerInfo().level.Value()) : nullptr;
}

int PlayerDataManager::GetMaxTurretCount() {
    const PlayerLevelData* row = GetCurLevelData();
    return row ? row->carrigeLimit : 0;
}

const LevelData* PlayerDataManager::GetNextLevel() {
    const int done = PlayerInfo().maxCompletedLevel;
    const auto table = LevelSetting::Asset();
    // The test against INT_MAX keeps `done + 1` from overflowing.
    return table && done < INT_MAX ? table->GetLevel(done + 1) : nullptr;
}

bool PlayerDataManager::UpdateMaxCompletedLevel(int level) {
    // A reference into the profile, so the assignment below changes the record itself. A new
    // record also moves GetNextLevel on and can open kinds under LOCK_GAME_LEVEL. Saving is left
    // to the caller.
    int& best = PlayerInfo().maxCompletedLevel;
    if (level <= best) return false;
    best = level;
    return true;
}

bool PlayerDataManager::UpdateMaxCompletedWave(int wave) {
    int& best = PlayerInfo().maxCompletedWave;
    if (wave <= best) return false;
    best = wave;
    return true;
}

bool PlayerDataManager::UpdateMaxKillOneTurn(int kills) {
    int& best = PlayerInfo().maxKillOneTurn;
    if (kills <= best) return false;
    best = kills;
    return true;
}

// ---- ownership and locks ----

bool PlayerDataManager::IsUnlockCar(int type) {
    return FollowLockChain(CarSetting::Asset().get(), type, PlayerInfo());
}

bool PlayerDataManager::IsUnlockTurret(int type) {
    return FollowLockChain(TurretSetting::Asset().get(), type, PlayerInfo());
}

bool PlayerDataManager::IsUnlockSkill(int type) {
    const auto table = SkillSetting::Asset();
    const SkillData* row = table ? table->GetSkillByTypeAndLevel(type, 1) : nullptr;
    if (!row) return false;
    const int rule = static_cast<int>(row->lockType);
    // A kind lock on a skill names a turret: a skill with lockCoe 5 is open as soon as turret 5 is
    // unlocked, owned or not. Skills therefore never chain through other skills.
    return rule == LOCK_KIND ? IsUnlockTurret(row->lockCoe)
                             : LevelRuleHolds(rule, row->lockCoe, PlayerInfo());
}

bool PlayerDataManager::IsOwnedCar(int type, int level) {
    return Owns(PlayerInfo().ownedCarList, type, level);
}
bool PlayerDataManager::IsOwnedTurret(int type, int level) {
    return Owns(PlayerInfo().ownedTurretList, type, level);
}
bool PlayerDataManager::IsOwnedSkill(int type, int level) {
    return Owns(PlayerInfo().ownedSkillList, type, level);
}
int PlayerDataManager::GetCarLevel(int type) {
    return LevelOf(PlayerInfo().ownedCarList, type);
}
int PlayerDataManager::GetTurretLevel(int type) {
    return LevelOf(PlayerInfo().ownedTurretList, type);
}
int PlayerDataManager::GetSkillLevel(int type) {
    return LevelOf(PlayerInfo().ownedSkillList, type);
}

const CarData* PlayerDataManager::GetOwnedCarData(int type) {
    return OwnedRow(CarSetting::Asset().get(), PlayerInfo().ownedCarList, type);
}
const TurretData* PlayerDataManager::GetOwnedTurretData(int type) {
    return OwnedRow(TurretSetting::Asset().get(), PlayerInfo().ownedTurretList, type);
}
const SkillData* PlayerDataManager::GetOwnedSkillData(int type) {
    return OwnedRow(SkillSetting::Asset().get(), PlayerInfo().ownedSkillList, type);
}

// ---- equipping ----

bool PlayerDataManager::IsEquipCar(int type) {
    // Kind 0 stands for no car, so it never counts as equipped, even when carType is 0.
    return type != 0 && PlayerInfo().carType == type;
}
bool PlayerDataManager::IsEquipTurret(int type) {
    return Holds(PlayerInfo().turretsType, type);
}
bool PlayerDataManager::IsEquipSkill(int type) {
    return Holds(PlayerInfo().skillsType, type);
}
void PlayerDataManager::SetCar(int type) {
    PlayerInfo().carType = type;
}
void PlayerDataManager::SetTurret(int type, int index) {
    // The valid indexes follow the list's actual length, which is at least five once
    // CheckPlayerData has padded it.
    SetSlot(PlayerInfo().turretsType, type, index);
}
void PlayerDataManager::SetSkill(int type, int index) {
    SetSlot(PlayerInfo().skillsType, type, index);
}

// ---- buy or upgrade ----

ErrorInfo PlayerDataManager::UpdateCar(int type) {
    // The lock is tested for upgrades as well, so an owned car whose rule does not hold cannot be
    // upgraded.
    const bool unlocked = IsUnlockCar(type);
    return BuyOrUpgrade(*this, CarSetting::Asset().get(), PlayerInfo().ownedCarList, type, unlocked);
}

ErrorInfo PlayerDataManager::UpdateTurret(int type) {
    const bool unlocked = IsUnlockTurret(type);
    return BuyOrUpgrade(*this, TurretSetting::Asset().get(), PlayerInfo().ownedTurretList, type, unlocked);
}

ErrorInfo PlayerDataManager::UpdateSkill(int type) {
    // The lock may be decided by the turret table, while costs and levels come from the skill
    // table.
    const bool unlocked = IsUnlockSkill(type);
    return BuyOrUpgrade(*this, SkillSetting::Asset().get(), PlayerInfo().ownedSkillList, type, unlocked);
}

} // namespace Varkoss
