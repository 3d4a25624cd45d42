/*
 * Runs PlayerDataManager against the preference store and small settings tables written for each
 * test, covering loading, repair, unreadable saves, saving, currencies, experience and records.
 * The profile is loaded on its first use, so a test puts a value under the key "Player", calls
 * ForgetRun() and then touches Profile(). ForgetRun() acts as a restart: memory is dropped while
 * the store keeps its contents. Results are checked twice where it matters, in memory through
 * Profile() and in the store through SavedText() or SavedProfile().
 */
#include "Varkoss/Progress/PlayerDataManager.h"
#include "Engine/Resources/Resources.h"
#include "EngineFixture.h"
#include "GameBase/GameBaseTypes.h"
#include "GameBase/Util/Base64.h"
#include "GameBase/Util/SerializeUtil.h"
#include "TestData.h"
#include "Varkoss/Data/CarSetting.h"
#include "Varkoss/Data/DataTypes.h"
#include "Varkoss/Data/GameSetting.h"
#include "Varkoss/Data/ItemSetting.h"
#include "Varkoss/Data/LevelSetting.h"
#include "Varkoss/Data/PlayerLevelSetting.h"
#include "Varkoss/Data/SkillSetting.h"
#include "Varkoss/Data/TurretSetting.h"
#include "Varkoss/Progress/ItemManager.h"
#include "Varkoss/Progress/PlayerCodec.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <sqlite3.h>

using Varkoss::ItemManager;
using Varkoss::Player;
using Varkoss::PlayerCodec;
using Varkoss::PlayerDataManager;

// Helpers shared by the progress tests of this folder (declared again where they are used).
namespace ProgressTest {

// A new run: no profile, no item manager, no table loaded.
void ForgetRun() {
    // The preference store is left alone on purpose of the restart: what was saved must still be
    // there for the next load. Unloading the tables makes their next use read the files again.
    PlayerDataManager::ResetInstance();
    ItemManager::ResetInstance();
    Varkoss::CarSetting::Unload();
    Varkoss::TurretSetting::Unload();
    Varkoss::SkillSetting::Unload();
    Varkoss::ItemSetting::Unload();
    Varkoss::PlayerLevelSetting::Unload();
    Varkoss::LevelSetting::Unload();
    Varkoss::GameSetting::Unload();
}

// Loads tables from `assets` (with the framework's own setting there).
void UseAssets(const std::filesystem::path& assets) {
    GameBase::RegisterGameBaseTypes();
    Varkoss::RegisterDataTypes();
    Engine::Resources::SetRoot(assets);
    // Opening an output stream does not create folders, so the directory has to exist first.
    std::filesystem::create_directories(assets / "Asset/Setting");
    std::ofstream(assets / "Asset/Setting/GameBaseSetting.json") << R"({"type": "GameBaseSetting"})";
}

// Writes the settings table `name` ("CarSetting") with the given JSON fields.
void WriteTable(const std::filesystem::path& assets, const std::string& name, const std::string& fields) {
    // The fields are pasted in after the type, without outer braces: CarSetting with "carList": []
    // becomes {"type": "CarSetting", "carList": []}. At least one field is needed, since a comma
    // is written before it.
    std::filesystem::create_directories(assets / "Setting");
    // The stream is a temporary and closes at the end of the statement, so the file is complete
    // before anything loads it.
    std::ofstream(assets / "Setting" / (name + ".json"))
        << R"({"type": ")" << name << R"(", )" << fields << "}";
}

// Reads the store directly, past the manager, and so shows what was saved and not what is in
// memory. Null means that there is no value or that it does not decode; SavedText tells the two
// apart.
std::unique_ptr<Player> SavedProfile() {
    const auto text = Engine::PreferenceStore::Shared().Find("Player");
    return text ? PlayerCodec::FromText(*text) : nullptr;
}

// The raw text, used to show that a step wrote nothing: equal text before and after means the save
// was not touched.
std::optional<std::string> SavedText() {
    return Engine::PreferenceStore::Shared().Find("Player");
}

// Writes past the manager, so its repair, read-only mode and load state play no part. Call it
// before the first use of the profile or after ForgetRun(), because a profile already loaded is
// not read again.
void SaveProfile(const Player& player) {
    Engine::PreferenceStore::Shared().SetString("Player", PlayerCodec::ToText(player));
}

} // namespace ProgressTest

namespace {

using namespace ProgressTest;

std::filesystem::path TestData() {
    return TestSupport::TestDataPath("");
}

// A file that fails to open is recorded as a failure, but the caller goes on with an empty vector.
// Code that indexes into the result needs its own ASSERT on the size.
std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string ReadText(const std::filesystem::path& path) {
    const auto bytes = ReadBytes(path);
    return {bytes.begin(), bytes.end()};
}

// Follows the same steps as a real save, complement then Base64, so a damaged stream gets past the
// text layer and is judged as a stream. Complement works in place, which is why the vector is
// taken by value: the caller's copy stays usable for further cases.
std::string SavedTextOf(std::vector<std::uint8_t> stream) {
    GameBase::Util::SerializeUtil::Complement(stream);
    return GameBase::Util::Base64::Encode(stream);
}

// Tables: new profiles get car 2, turret 3 and skill 4; cars 1 and 2, turret 3 and skill 4 are free.
class PlayerDataTest : public TestSupport::EngineTest {
protected:
    // ForgetRun comes last so that anything loaded by an earlier test is gone and the first table
    // access reads the files written here.
    void SetUp() override {
        EngineTest::SetUp();
        UseAssets(m_assets.Path());
        WriteTable(m_assets.Path(), "GameSetting", R"("initalCar": 2, "initalTurret": 3, "initalSkill": 4)");
        WriteTable(m_assets.Path(), "CarSetting", R"("carList": [
            {"type": 1, "level": 1, "price": 0, "lockType": 0},
            {"type": 1, "level": 2, "price": 0, "lockType": 0},
            {"type": 2, "level": 1, "price": 0, "lockType": 0},
            {"type": 5, "level": 1, "price": 100, "lockType": 0},
            {"type": 6, "level": 1, "price": 0, "lockType": 2, "lockCoe": 1}])");
        WriteTable(m_assets.Path(), "TurretSetting", R"("turretList": [
            {"type": 3, "level": 1, "price": 500, "lockType": 0},
            {"type": 8, "level": 1, "price": 0, "lockType": 3, "lockCoe": 1}])");
        WriteTable(m_assets.Path(), "SkillSetting", R"("skillList": [
            {"type": 4, "level": 1, "lockType": 0},
            {"type": 9, "level": 1, "lockType": 2, "lockCoe": 1}])");
        // The exp column is a running total at which a level is left, not an amount on top of the
        // previous row. reward and rewardNum are parallel lists split at the bar: level 1 pays 50
        // of kind 1, which is gold, and 2 of item 2001; level 2 pays 7 of kind 2, which is
        // diamonds.
        WriteTable(m_assets.Path(), "PlayerLevelSetting", R"("playerLevelList": [
            {"level": 1, "exp": 100, "reward": "1|2001", "rewardNum": "50|2", "carrigeLimit": 2},
            {"level": 2, "exp": 250, "reward": "2", "rewardNum": "7", "carrigeLimit": 3},
            {"level": 3, "exp": 500, "reward": "", "rewardNum": "", "carrigeLimit": 4}])");
        WriteTable(m_assets.Path(), "LevelSetting", R"("levelList": [{"id": 1}, {"id": 2}])");
        WriteTable(m_assets.Path(), "ItemSetting", R"("itemList": [{"id": 2001, "name": "碎片"}])");
        ForgetRun();
    }
    // Drops the tables and then points the resources back at the project's own assets, so later
    // tests do not read this fixture's files.
    void TearDown() override {
        ForgetRun();
        Engine::Resources::SetRoot(VARKOSS_SOURCE_DIR "/assets");
        EngineTest::TearDown();
    }

    // Fetches the instance on each call because tests reset it midway. A reference kept from
    // before ForgetRun() must not be used after it.
    PlayerDataManager& Manager() { return *PlayerDataManager::Instance(); }
    Player& Profile() { return Manager().PlayerInfo(); }

    // A new profile of these tables once repaired: the free kinds follow the new profile's own.
    static Player RepairedDefault() {
        // The arguments repeat initalCar, initalTurret and initalSkill from the GameSetting table
        // in SetUp, so the two have to change together. The pairs in the owned lists are {type,
        // level}.
        Player p = Player::CreateDefault(2, 3, 4);
        p.ownedCarList = {{1, 1}, {2, 1}};
        p.ownedTurretList = {{3, 1}};
        p.ownedSkillList = {{4, 1}};
        return p;
    }

    TestSupport::TempDir m_assets;
};

TEST_F(PlayerDataTest, FirstStartMakesTheSettingsProfileSavesItAtOnceAndGrantsTheFreeKinds) {
    // Has to come before the first Profile() call, since that call creates the profile and saves
    // it.
    ASSERT_FALSE(SavedText());
    EXPECT_TRUE(Profile().SameValues(RepairedDefault())) << PlayerCodec::ToJson(Profile()).dump();
    const auto saved = SavedProfile();
    ASSERT_TRUE(saved) << "a first start saves the new profile at once";
    EXPECT_TRUE(saved->SameValues(Player::CreateDefault(2, 3, 4)))
        << "the repair waits for the next save point";
    EXPECT_EQ(&Profile(), &Manager().PlayerInfo()) << "one profile for the run";
}

// Each case plants an unusable value and starts a run. The outcome must be the same each time: a
// repaired new profile in memory, the old text under a key of its own, one error line, and the new
// profile saved under "Player".
TEST_F(PlayerDataTest, AnUnreadableSaveIsKeptAsideBeforeANewProfileReplacesIt) {
    const auto stream = ReadBytes(TestData() / "profile" / "a-default.bin");
    // The patches below use fixed offsets into the stream, so a missing or short file must end the
    // test here.
    ASSERT_GT(stream.size(), 200u);
    std::mt19937 random(12345);
    std::vector<std::uint8_t> noise(3000);
    for (auto& byte : noise)
        byte = static_cast<std::uint8_t>(random());
    // The header record is 17 bytes: one type byte and four 32-bit integers. Keeping it intact
    // gets the decoder past its first check before it meets the noise.
    std::vector<std::uint8_t> headerThenNoise(stream.begin(), stream.begin() + 17);
    headerThenNoise.insert(headerThenNoise.end(), noise.begin(), noise.end());

    // Counts that claim gigabytes: the library name's length, the Player's member count, an array's length.
    std::vector<std::uint8_t> hugeName(stream.begin(), stream.begin() + 22);
    // Offset 22 follows the 17-byte header, the library record's type byte and its four-byte id,
    // so the name's length starts there. Four bytes of 0xff carry 28 one bits and 0x07 adds three
    // more, which makes 2147483647. Copying resumes at 23, leaving out the original one-byte
    // length.
    hugeName.insert(hugeName.end(), {0xff, 0xff, 0xff, 0xff, 0x07});
    hugeName.insert(hugeName.end(), stream.begin() + 23, stream.end());
    std::vector<std::uint8_t> hugeMembers = stream;
    const std::string playerName = "Varkoss.Player";
    const auto at = std::search(hugeMembers.begin(), hugeMembers.end(), playerName.begin(), playerName.end());
    ASSERT_NE(at, hugeMembers.end());
    // The member count is the four little-endian bytes right after the class name. FF FF FF 7F is
    // 2147483647, the largest positive count.
    std::fill_n(at + static_cast<std::ptrdiff_t>(playerName.size()), 4, 0xff);
    *(at + static_cast<std::ptrdiff_t>(playerName.size()) + 3) = 0x7f;
    std::vector<std::uint8_t> hugeArray = stream;
    // The record has its type at i, the id at i + 1 to i + 4, the length at i + 5 to i + 8 and the
    // element type at i + 9; the bound i + 10 <= size keeps the last read inside. Requiring a
    // length under 64 with zero upper bytes rules out most chance hits on 0x0f in other data.
    bool patched = false;
    // The first primitive int array (record 0x0f, id, length, element type 8): turretsType's.
    for (size_t i = 0; i + 10 <= hugeArray.size() && !patched; ++i)
        if (hugeArray[i] == 0x0f && hugeArray[i + 9] == 0x08 && hugeArray[i + 5] < 64 &&
            std::all_of(hugeArray.begin() + i + 6, hugeArray.begin() + i + 9,
                        [](auto b) { return b == 0; })) {
            // The length becomes 2147483647. At four bytes an entry that claims about 8 GB, so the
            // decoder has to weigh it against the bytes left before allocating.
            hugeArray[i + 5] = hugeArray[i + 6] = hugeArray[i + 7] = 0xff;
            hugeArray[i + 8] = 0x7f;
            patched = true;
        }
    ASSERT_TRUE(patched) << "the int[] of the default profile's turret slots";

    // Profiles that decode but break the limits a profile keeps.
    Player slots;
    // This and the five profiles after it are written by the real encoder, so their streams are
    // well formed and the refusal rests on the values.
    slots.turretsType.assign(1000, 0);
    Player name;
    name.playerName.SetValue(std::string(100000, 'x'));
    Player nul;
    // The length is passed explicitly; built from the literal alone, the string would end at the
    // NUL and hold just "a".
    nul.playerName.SetValue(std::string("a\0b", 3));
    Player skillSlot;
    skillSlot.maxSkillSlot = -1;
    Player owned;
    owned.ownedCarList.assign(5000, {1, 1});
    Player campaign;
    campaign.maxCompletedLevel = -3;

    const std::pair<const char*, std::string> cases[] = {
        {"bad Base64", "not*Base64!"},
        {"an uncomplemented stream", GameBase::Util::Base64::Encode(stream)},
        {"the header only", SavedTextOf({stream.begin(), stream.begin() + 17})},
        {"a stream cut in half", SavedTextOf({stream.begin(), stream.begin() + stream.size() / 2})},
        {"a stream without its end", SavedTextOf({stream.begin(), stream.end() - 1})},
        {"random bytes", SavedTextOf(noise)},
        {"a header then random bytes", SavedTextOf(headerThenNoise)},
        {"a name length of 2 GB", SavedTextOf(hugeName)},
        {"a member count of 2 billion", SavedTextOf(hugeMembers)},
        {"an array length of 2 billion", SavedTextOf(hugeArray)},
        {"another type's object", ReadText(TestData() / "profile" / "d-kv.txt")},
        {"1000 turret slots", PlayerCodec::ToText(slots)},
        {"a name of 100000 characters", PlayerCodec::ToText(name)},
        {"a NUL in the name", PlayerCodec::ToText(nul)},
        {"maxSkillSlot -1", PlayerCodec::ToText(skillSlot)},
        {"5000 owned cars", PlayerCodec::ToText(owned)},
        {"a negative campaign record", PlayerCodec::ToText(campaign)},
    };
    auto& store = Engine::PreferenceStore::Shared();
    for (const auto& [what, text] : cases) {
        SCOPED_TRACE(what);
        // The order matters: the previous case's manager goes first, then the copies it kept, so
        // that the count below belongs to this case, and the value is planted before Profile()
        // triggers the load.
        ForgetRun();
        const auto earlier = *store.KeysWithPrefix(PlayerDataManager::UNREADABLE_KEY_PREFIX);
        for (const auto& key : earlier)
            store.DeleteKey(key);
        store.SetString("Player", text);
        // Starts after the planting and before the load, so the single error counted below is the
        // load's own.
        TestSupport::LogCapture log;
        EXPECT_TRUE(Profile().SameValues(RepairedDefault()));
        EXPECT_EQ(Manager().GetLoadState(), PlayerDataManager::LoadState::Unreadable);
        const auto kept = *store.KeysWithPrefix(PlayerDataManager::UNREADABLE_KEY_PREFIX);
        ASSERT_EQ(kept.size(), 1u) << "the unreadable value is kept aside";
        EXPECT_EQ(kept[0], Manager().KeptAsideKey());
        // Compared inside EXPECT_TRUE because a failing EXPECT_EQ would print both texts, which
        // run past 100000 characters in the long-name case.
        EXPECT_TRUE(store.Find(kept[0]) == text) << "byte for byte";
        EXPECT_EQ(log.Count(Engine::LogType::Error), 1) << "one line";
        EXPECT_TRUE(log.Contains(kept[0]) && log.Contains(store.DbPath())) << "naming where it went";
        const auto saved = SavedProfile();
        ASSERT_TRUE(saved) << "then the new profile is saved";
        EXPECT_TRUE(saved->SameValues(Player::CreateDefault(2, 3, 4)));
    }

    // An empty value holds nothing to keep: a first start.
    ForgetRun();
    store.SetString("Player", "");
    Profile();
    EXPECT_EQ(Manager().GetLoadState(), PlayerDataManager::LoadState::New);
    // The one copy is left over from the last case of the loop; the empty value adds none.
    EXPECT_EQ(store.KeysWithPrefix(PlayerDataManager::UNREADABLE_KEY_PREFIX)->size(), 1u);
}

TEST_F(PlayerDataTest, OnlyTheNewestUnreadableCopiesAreKeptAndAReadOnlyLoadWritesNothing) {
    auto& store = Engine::PreferenceStore::Shared();
    // Three runs more than are kept, so "garbage 0" to "garbage 2" must go and "garbage 3" is the
    // oldest left. The checks on front and back also need the keys to come back from oldest to
    // newest.
    for (int i = 0; i < PlayerDataManager::UNREADABLE_KEPT + 3; ++i) {
        ForgetRun();
        store.SetString("Player", "garbage " + std::to_string(i));
        Profile();
    }
    const auto kept = *store.KeysWithPrefix(PlayerDataManager::UNREADABLE_KEY_PREFIX);
    ASSERT_EQ(kept.size(), static_cast<size_t>(PlayerDataManager::UNREADABLE_KEPT));
    EXPECT_TRUE(store.Find(kept.back()) ==
                "garbage " + std::to_string(PlayerDataManager::UNREADABLE_KEPT + 2));
    EXPECT_TRUE(store.Find(kept.front()) == std::string("garbage 3")) << "the oldest went first";

    ForgetRun();
    store.SetString("Player", "garbage again");
    // Must be set before the first Profile() call, since the load itself would otherwise set the
    // value aside and save a new profile.
    Manager().SetReadOnly(true);
    EXPECT_TRUE(Profile().SameValues(RepairedDefault()));
    EXPECT_EQ(Manager().GetLoadState(), PlayerDataManager::LoadState::Unreadable);
    EXPECT_FALSE(Manager().SavePlayerData());
    EXPECT_TRUE(SavedText() == std::string("garbage again")) << "read-only: left as it was";
    EXPECT_EQ(store.KeysWithPrefix(PlayerDataManager::UNREADABLE_KEY_PREFIX)->size(), kept.size());
}

// A store that cannot be read must not pass for an empty one: treating it as a first start would
// save a default profile over the player's 730 gold.
TEST_F(PlayerDataTest, AStoreHeldByAnotherConnectionIsNeverTakenForNoProfile) {
    Player rich;
    rich.gold.SetValue(730);
    SaveProfile(rich);
    const auto before = SavedText();
    const std::string db = Engine::PreferenceStore::Shared().DbPath();
    // Closes this process's own connection before the lock is taken, so the next access has to
    // open the store again and runs into the lock.
    Engine::PreferenceStore::CloseShared();
    // Waits 200 ms for the lock instead of the default time, which keeps the test short.
    Engine::PreferenceStore::SetBusyTimeout(200);
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &holder), SQLITE_OK);
    // BEGIN EXCLUSIVE takes the lock, and the DELETE is a write that matches no row, so the data
    // stays as it is. The transaction is left open, which holds the lock until the connection is
    // closed.
    ASSERT_EQ(sqlite3_exec(holder,
                           "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; DELETE FROM prefs WHERE 0;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    {
        TestSupport::LogCapture log;
        Profile();
        EXPECT_EQ(Manager().GetLoadState(), PlayerDataManager::LoadState::StoreFailed);
        EXPECT_NE(Manager().LoadProblem().find("locked"), std::string::npos) << Manager().LoadProblem();
        EXPECT_NE(Manager().LoadProblem().find(db), std::string::npos) << "names the store";
    }
    // Closing ends the open transaction and frees the store. The manager does not change its mind:
    // the profile in memory is not the player's, so saving stays barred until a new run loads the
    // real one.
    sqlite3_close(holder);
    TestSupport::LogCapture log;
    Manager().AddGold(5);
    EXPECT_FALSE(Manager().SavePlayerData()) << "even with the store free again, this run never saves";
    EXPECT_FALSE(Manager().ReplacePlayerData(Player()));
    EXPECT_TRUE(SavedText() == before) << "the player's profile is untouched";
    // The timeout is shared by whatever runs next, so it goes back to the default. The new run
    // then reads 730, which shows that the 5 gold added above did not reach the store.
    Engine::PreferenceStore::SetBusyTimeout(Engine::PreferenceStore::DEFAULT_BUSY_TIMEOUT_MS);
    ForgetRun();
    EXPECT_EQ(Profile().gold.Value(), 730);
    EXPECT_EQ(Manager().GetLoadState(), PlayerDataManager::LoadState::Loaded);
}

// Covers what a load repairs: short slot lists are filled with zeros behind the existing entries,
// {7} becoming {7, 0, 0, 0, 0}, free kinds not yet owned are added at level 1, and a recordedLevel
// of 0 is raised to 1.
TEST_F(PlayerDataTest, RepairPadsShortSlotListsGrantsFreeKindsOnceAndIsNotSaved) {
    Player shortLists;
    shortLists.turretsType = {7};
    shortLists.skillsType = {};
    shortLists.ownedCarList = {{2, 0}}; // level 0 is not owned: car 2 is granted again
    shortLists.ownedTurretList = {{3, 2}};
    shortLists.recordedLevel = 0;
    SaveProfile(shortLists);
    const auto before = SavedText();

    const Player& p = Profile();
    EXPECT_EQ(p.turretsType, (std::vector<int>{7, 0, 0, 0, 0}));
    EXPECT_EQ(p.skillsType, (std::vector<int>{0, 0, 0}));
    // The level-0 entry is neither changed nor removed: {2, 1} is appended beside it, so one type
    // can occur twice in the list.
    EXPECT_EQ(p.ownedCarList, (std::vector<std::pair<int, int>>{{2, 0}, {1, 1}, {2, 1}}))
        << "table order; car 5 costs gold, car 6 has a lock rule, car 1's level-2 row is not a grant";
    EXPECT_EQ(p.ownedTurretList, (std::vector<std::pair<int, int>>{{3, 2}})) << "owned at level 2 already";
    EXPECT_EQ(p.ownedSkillList, (std::vector<std::pair<int, int>>{{4, 1}}));
    EXPECT_EQ(p.recordedLevel, 1);
    EXPECT_TRUE(SavedText() == before) << "the repair is written by the next save point";

    // Repairs the same profile in place, so p still refers to it and shows the result.
    Manager().CheckPlayerData();
    EXPECT_EQ(p.ownedCarList.size(), 3u) << "a second repair grants nothing more";

    // Drops the profile that p refers to, so the checks below go through Profile() again.
    ForgetRun();
    Player longLists;
    longLists.turretsType = {1, 2, 3, 4, 5, 6};
    longLists.skillsType = {1, 2, 3};
    SaveProfile(longLists);
    EXPECT_EQ(Profile().turretsType.size(), 6u) << "longer lists are left alone";
    EXPECT_EQ(Profile().skillsType.size(), 3u);
}

TEST_F(PlayerDataTest, SavedProfileComesBackAndTheSharedRichProfileLoads) {
    Manager().AddGold(75);
    // The arguments are type and zero-based slot: turret 3 goes into slot 4, the last of five,
    // which gives {0, 0, 0, 0, 3}.
    Manager().SetTurret(3, 4);
    ASSERT_TRUE(Manager().SavePlayerData());
    ForgetRun();
    EXPECT_EQ(Profile().gold.Value(), 75);
    EXPECT_EQ(Profile().turretsType, (std::vector<int>{0, 0, 0, 0, 3}));

    ForgetRun();
    // Stores the reference text as it is, so the manager is also tried on a save that it did not
    // write.
    Engine::PreferenceStore::Shared().SetString("Player", ReadText(TestData() / "profile" / "b-rich.txt"));
    EXPECT_EQ(Profile().level.Value(), 7);
    EXPECT_EQ(Profile().gold.Value(), INT_MAX);
    EXPECT_EQ(Profile().turretsType.size(), 6u);
    Manager().AddGold(1);
    EXPECT_EQ(Profile().gold.Value(), INT_MAX) << "a full purse stays full instead of wrapping negative";
}

TEST_F(PlayerDataTest, CurrenciesAddAnyAmountAndNeverReduceBelowZero) {
    // Pointers to members let one loop body run for all five currencies, so each add, its reduce
    // and its field are held to the same rules. A row that paired the wrong field would fail on
    // the first value check.
    struct Currency {
        const char* name;
        void (PlayerDataManager::*add)(int);
        bool (PlayerDataManager::*reduce)(int);
        GameBase::EventValue<int> Player::*field;
    };
    const Currency currencies[] = {
        {"gold", &PlayerDataManager::AddGold, &PlayerDataManager::ReduceGold, &Player::gold},
        {"diamond", &PlayerDataManager::AddDiamond, &PlayerDataManager::ReduceDiamond, &Player::diamond},
        {"engineModule", &PlayerDataManager::AddEngineModule, &PlayerDataManager::ReduceEngineModule,
         &Player::engineModule},
        {"armingModule", &PlayerDataManager::AddArmingModule, &PlayerDataManager::ReduceArmingModule,
         &Player::armingModule},
        {"toolCase", &PlayerDataManager::AddToolCase, &PlayerDataManager::ReduceToolCase, &Player::toolCase},
    };
    // The first use saves a new profile, so it has to happen before savedBefore is taken;
    // otherwise that write would look like one made by a currency change.
    Profile();
    const auto savedBefore = SavedText();
    for (const auto& c : currencies) {
        SCOPED_TRACE(c.name);
        PlayerDataManager& m = Manager();
        auto& value = Profile().*c.field;
        // Starts at a value the first change does not produce, so a listener that is not called
        // shows up.
        int heard = -1;
        value.Bind([&](const int& v) { heard = v; });
        (m.*c.add)(30);
        EXPECT_EQ(value.Value(), 30);
        EXPECT_EQ(heard, 30) << "listeners hear every change";
        EXPECT_FALSE((m.*c.reduce)(31));
        EXPECT_EQ(value.Value(), 30) << "a refused reduce changes nothing";
        EXPECT_FALSE((m.*c.reduce)(-5)) << "a negative reduce would add";
        EXPECT_TRUE((m.*c.reduce)(30));
        EXPECT_EQ(value.Value(), 0);
        EXPECT_FALSE((m.*c.reduce)(1));
        (m.*c.add)(-4);
        EXPECT_EQ(value.Value(), -4) << "Add takes any amount";
        (m.*c.add)(INT_MIN);
        // -4 + INT_MIN would be -2147483652, below what an int can hold. The sum has to be limited
        // before it is stored, or it would wrap to a positive amount.
        EXPECT_EQ(value.Value(), INT_MIN) << "and stops at the int range";
        // The listener refers to heard, a local of this iteration, while the profile outlives it.
        // Left bound, it would write to a dead variable on the next change.
        value.UnBindAll();
    }
    EXPECT_TRUE(SavedText() == savedBefore) << "currency changes wait for a save point";
}

TEST_F(PlayerDataTest, ExperienceLevelsUpAcrossLevelsPaysRewardsAndStopsAtTheLastLevel) {
    Player& p = Profile();
    Manager().AddExp(30);
    EXPECT_EQ(p.level.Value(), 1);
    EXPECT_EQ(p.exp.Value(), 30);

    // One call has to climb two levels and pay both rewards: 260 passes 100, then 250, and stops
    // short of 500. The total is not reduced on the way up, so exp reads 260 and not what is left
    // over.
    Manager().AddExp(230); // 260 in all: past 100 and 250
    EXPECT_EQ(p.level.Value(), 3);
    EXPECT_EQ(p.exp.Value(), 260);
    EXPECT_EQ(p.gold.Value(), 50) << "level 1's reward";
    EXPECT_EQ(ItemManager::Instance()->GetItemNum(2001), 2);
    EXPECT_EQ(p.diamond.Value(), 7) << "level 2's reward";

    // Level 3 is the last row, so 260 + 100000 is cut to 500 and the excess is lost. Its empty
    // reward columns must also be read as no reward.
    Manager().AddExp(100000);
    EXPECT_EQ(p.level.Value(), 3);
    EXPECT_EQ(p.exp.Value(), 500) << "experience stops at the last level's threshold";
    EXPECT_EQ(p.gold.Value(), 50) << "the last level pays nothing";

    // From here p belongs to a dropped profile, so the remaining checks call Profile() afresh.
    ForgetRun();
    Manager().AddExp(100);
    EXPECT_EQ(Profile().level.Value(), 2) << "reaching a threshold exactly leaves the level";
    EXPECT_EQ(Profile().exp.Value(), 100);

    ForgetRun();
    Player beyond;
    beyond.level.SetValue(9);
    // Adding INT_MAX to INT_MAX - 1 does not fit an int, and with no threshold to stop at, the
    // total must halt at INT_MAX by itself.
    beyond.exp.SetValue(INT_MAX - 1);
    SaveProfile(beyond);
    Manager().AddExp(INT_MAX);
    EXPECT_EQ(Profile().level.Value(), 9) << "a level the table lacks has no threshold";
    EXPECT_EQ(Profile().exp.Value(), INT_MAX);
    EXPECT_EQ(Manager().GetCurLevelData(), nullptr);
    EXPECT_EQ(Manager().GetMaxTurretCount(), 0);
}

// The next level is the row whose id is one above maxCompletedLevel: 0 gives level 1, while 2 asks
// for level 3, which the table lacks, and so gives null. INT_MAX has no successor in an int, so
// the lookup must cope without overflowing.
TEST_F(PlayerDataTest, LevelRowsNextLevelAndRecords) {
    ASSERT_NE(Manager().GetCurLevelData(), nullptr);
    EXPECT_EQ(Manager().GetCurLevelData()->level, 1);
    EXPECT_EQ(Manager().GetMaxTurretCount(), 2);

    ASSERT_NE(Manager().GetNextLevel(), nullptr);
    EXPECT_EQ(Manager().GetNextLevel()->id, 1);
    Profile().maxCompletedLevel = 2;
    EXPECT_EQ(Manager().GetNextLevel(), nullptr) << "every level won";
    Profile().maxCompletedLevel = INT_MAX;
    EXPECT_EQ(Manager().GetNextLevel(), nullptr);
    // The record loop below expects 3 to beat the stored value, so the INT_MAX just set has to be
    // cleared first.
    Profile().maxCompletedLevel = 0;

    struct Record {
        const char* name;
        bool (PlayerDataManager::*update)(int);
        int Player::*field;
    };
    // As with the currencies, one loop body covers the three records. Equal and lower values are
    // refused and must leave the field at 3, which the check after both refusals confirms.
    const Record records[] = {
        {"maxCompletedLevel", &PlayerDataManager::UpdateMaxCompletedLevel, &Player::maxCompletedLevel},
        {"maxCompletedWave", &PlayerDataManager::UpdateMaxCompletedWave, &Player::maxCompletedWave},
        {"maxKillOneTurn", &PlayerDataManager::UpdateMaxKillOneTurn, &Player::maxKillOneTurn},
    };
    for (const auto& r : records) {
        SCOPED_TRACE(r.name);
        EXPECT_TRUE((Manager().*r.update)(3));
        EXPECT_FALSE((Manager().*r.update)(3)) << "only a better value is a record";
        EXPECT_FALSE((Manager().*r.update)(2));
        EXPECT_EQ(Profile().*r.field, 3);
    }
}

} // namespace
