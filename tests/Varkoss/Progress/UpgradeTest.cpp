/*
 * Pins down lock rules, ownership queries, equip slots and the buying and upgrading of turrets,
 * cars and skills, using small setting tables written for these tests. The fixture points the
 * asset root at a temporary folder, fills it with tables, and puts the real root back afterwards.
 * Tests set gold, fragments and owned lists directly on the live profile, call the manager, then
 * compare the profile and often the saved copy as well. Expected numbers follow from the rows in
 * SetUp, so changing a row means recalculating the tests that use it.
 */
#include "EngineFixture.h"
#include "Varkoss/Progress/ItemManager.h"
#include "Varkoss/Progress/PlayerCodec.h"
#include "Varkoss/Progress/PlayerDataManager.h"
#include "Varkoss/World/GameError.h"

using GameBase::ErrorInfo;
using Varkoss::GameError;
using Varkoss::ItemManager;
using Varkoss::Player;
using Varkoss::PlayerDataManager;

namespace ProgressTest { // defined in PlayerDataManagerTest.cpp
void ForgetRun();
void UseAssets(const std::filesystem::path& assets);
void WriteTable(const std::filesystem::path& assets, const std::string& name, const std::string& fields);
std::unique_ptr<Player> SavedProfile();
// Compared as a whole optional: if nothing was saved before a refused purchase, nothing may be
// saved after it either.
std::optional<std::string> SavedText();
} // namespace ProgressTest

namespace {

using namespace ProgressTest;
using Pairs = std::vector<std::pair<int, int>>;

// A new profile owns car 1, turret 3 and skill 14 (all free). Turret 8 has three levels whose
// rows name different fragments; turret 11 lacks its level 2; cars 6/7, car 10 and turrets 12/13
// lock each other in cycles.
class UpgradeTest : public TestSupport::EngineTest {
protected:
    // The root must move to the temporary folder before the tables are written, and all four
    // tables must be in place before a test first reaches the managers through Manager() or
    // Items().
    void SetUp() override {
        EngineTest::SetUp();
        UseAssets(m_assets.Path());
        WriteTable(m_assets.Path(), "GameSetting", R"("initalCar": 1, "initalTurret": 3, "initalSkill": 14)");
        // lockType picks the rule and lockCoe its operand: 1 borrows the lock of another kind, 2
        // needs that player level, 3 needs that completed game level. Car 5 therefore opens at
        // player level 5, through car 4. Type 9 matches no rule and must stay locked, as must car
        // 11, whose target 99 has no row.
        WriteTable(m_assets.Path(), "CarSetting", R"("carList": [
            {"type": 1, "level": 1, "price": 0, "fragmentID": 3001, "fragment": 0},
            {"type": 1, "level": 2, "price": 100, "fragmentID": 3001, "fragment": 5},
            {"type": 4, "level": 1, "price": 100, "lockType": 2, "lockCoe": 5},
            {"type": 5, "level": 1, "price": 100, "lockType": 1, "lockCoe": 4},
            {"type": 6, "level": 1, "price": 100, "lockType": 1, "lockCoe": 7},
            {"type": 7, "level": 1, "price": 100, "lockType": 1, "lockCoe": 6},
            {"type": 8, "level": 1, "price": 100, "lockType": 3, "lockCoe": 2},
            {"type": 9, "level": 1, "price": 100, "lockType": 9},
            {"type": 10, "level": 1, "price": 100, "lockType": 1, "lockCoe": 10},
            {"type": 11, "level": 1, "price": 100, "lockType": 1, "lockCoe": 99}])");
        // Turret 8 names a different fragment on each level, so a test can tell which row's
        // fragment was charged. Turret 9 costs nothing but still names item 2009, which the item
        // table below leaves out.
        WriteTable(m_assets.Path(), "TurretSetting", R"("turretList": [
            {"type": 3, "level": 1},
            {"type": 8, "level": 1, "price": 300, "fragmentID": 2008, "fragment": 2, "lockType": 2, "lockCoe": 1},
            {"type": 8, "level": 2, "price": 400, "fragmentID": 2018, "fragment": 4},
            {"type": 8, "level": 3, "price": 900, "fragmentID": 2028, "fragment": 6},
            {"type": 9, "level": 1, "price": 0, "fragmentID": 2009, "fragment": 0, "lockType": 3, "lockCoe": 4},
            {"type": 11, "level": 1, "lockType": 2, "lockCoe": 1},
            {"type": 11, "level": 3, "lockType": 2, "lockCoe": 1},
            {"type": 12, "level": 1, "lockType": 1, "lockCoe": 13},
            {"type": 13, "level": 1, "lockType": 1, "lockCoe": 12},
            {"type": 14, "level": 1, "lockType": 2, "lockCoe": 5}])");
        // Skill 2 borrows the lock of number 14, which exists both as a turret (player level 5)
        // and as a skill (open). The two give different answers below level 5, which shows which
        // table the rule reads.
        WriteTable(m_assets.Path(), "SkillSetting", R"("skillList": [
            {"type": 2, "level": 1, "lockType": 1, "lockCoe": 14},
            {"type": 3, "level": 1, "price": 50, "fragmentID": 2003, "fragment": 1, "lockType": 2, "lockCoe": 1},
            {"type": 3, "level": 2, "price": 60, "fragmentID": 2003, "fragment": 1},
            {"type": 14, "level": 1, "lockType": 0}])");
        WriteTable(m_assets.Path(), "ItemSetting", R"("itemList": [
            {"id": 2003}, {"id": 2008}, {"id": 2018}, {"id": 2028}, {"id": 3001}])");
        ForgetRun();
    }
    // The real asset root is restored here, while m_assets still exists; the temporary folder is a
    // member and goes away only after TearDown has returned.
    void TearDown() override {
        ForgetRun();
        Engine::Resources::SetRoot(VARKOSS_SOURCE_DIR "/assets");
        EngineTest::TearDown();
    }

    PlayerDataManager& Manager() { return *PlayerDataManager::Instance(); }
    ItemManager& Items() { return *ItemManager::Instance(); }
    Player& Profile() { return Manager().PlayerInfo(); }
    // Sets the exact purse for one purchase. The fragment is removed before it is added, so
    // repeated calls replace the count instead of adding to it: 1 followed by 2 leaves 2, not 3.
    // Other items stay as they were.
    void Give(int gold, int fragmentId, int fragments) {
        Profile().gold.SetValue(gold);
        Items().RemoveItem(fragmentId);
        Items().AddItem(fragmentId, fragments);
    }

    TestSupport::TempDir m_assets;
};

// Each row sets the player level and the highest completed level, then asks one of the three lock
// queries through a member pointer. Cycles must end in "locked" even at 99/99, where an ordinary
// level rule would pass; a query that kept following references would never return.
TEST_F(UpgradeTest, LockRulesFollowKindsLevelsAndStopOnCycles) {
    using Check = bool (PlayerDataManager::*)(int);
    struct Case {
        const char* what;
        Check check;
        int type, playerLevel, wonLevel;
        bool unlocked;
    };
    const Check car = &PlayerDataManager::IsUnlockCar;
    const Check turret = &PlayerDataManager::IsUnlockTurret;
    const Check skill = &PlayerDataManager::IsUnlockSkill;
    const Case cases[] = {
        {"no rule", car, 1, 1, 0, true},
        {"car 5 follows car 4, which needs level 5", car, 5, 4, 0, false},
        {"car 5 at level 5", car, 5, 5, 0, true},
        {"player level", car, 4, 5, 0, true},
        {"game level short", car, 8, 9, 1, false},
        {"game level reached", car, 8, 1, 2, true},
        {"a two-kind cycle", car, 6, 99, 99, false},
        {"a kind locked by itself", car, 10, 99, 99, false},
        {"an unknown rule", car, 9, 99, 99, false},
        {"a reference to a missing kind", car, 11, 99, 99, false},
        {"a kind without rows", car, 42, 99, 99, false},
        {"a turret cycle", turret, 12, 99, 99, false},
        {"turret player level", turret, 8, 1, 0, true},
        {"skill 2 follows turret 14, not skill 14", skill, 2, 4, 0, false},
        {"skill 2 once turret 14 opens", skill, 2, 5, 0, true},
        {"skill without rows", skill, 42, 99, 99, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Profile().level.SetValue(c.playerLevel);
        // Both levels are set for each row, since the profile is shared and values from the
        // previous row would otherwise leak into this one.
        Profile().maxCompletedLevel = c.wonLevel;
        EXPECT_EQ((Manager().*c.check)(c.type), c.unlocked);
    }
}

// Covers a fresh profile: an owned kind reports its level and its table row, while one that is not
// owned gives level -1 and a null row. Ownership is asked per level, so owning car 1 at level 1
// does not count as owning level 2.
TEST_F(UpgradeTest, OwnershipQueries) {
    EXPECT_EQ(Profile().ownedTurretList, (Pairs{{3, 1}}));
    EXPECT_TRUE(Manager().IsOwnedCar(1, 1));
    EXPECT_FALSE(Manager().IsOwnedCar(1, 2));
    EXPECT_EQ(Manager().GetCarLevel(1), 1);
    ASSERT_NE(Manager().GetOwnedCarData(1), nullptr);
    EXPECT_EQ(Manager().GetOwnedCarData(1)->fragmentID, 3001);
    EXPECT_EQ(Manager().GetTurretLevel(8), -1);
    EXPECT_EQ(Manager().GetOwnedTurretData(8), nullptr);
    EXPECT_TRUE(Manager().IsOwnedSkill(14, 1));
    EXPECT_EQ(Manager().GetOwnedSkillData(3), nullptr);
}

// Turrets and skills run through the same steps by way of member pointers to their setter, query
// and slot list. Kind 0 marks an empty slot, so it must never count as equipped, and writing 0
// clears a slot.
TEST_F(UpgradeTest, EquippingKeepsAKindInOneSlotAndIgnoresBadIndices) {
    struct Slots {
        const char* what;
        void (PlayerDataManager::*set)(int, int);
        bool (PlayerDataManager::*isEquip)(int);
        std::vector<int> Player::*slots;
    };
    const Slots lists[] = {
        {"turrets", &PlayerDataManager::SetTurret, &PlayerDataManager::IsEquipTurret, &Player::turretsType},
        {"skills", &PlayerDataManager::SetSkill, &PlayerDataManager::IsEquipSkill, &Player::skillsType},
    };
    for (const auto& l : lists) {
        SCOPED_TRACE(l.what);
        // A reference into the live profile, so the checks below see what the setter changed; the
        // later copy named before is a separate snapshot.
        auto& slots = Profile().*l.slots;
        const size_t count = slots.size();
        std::fill(slots.begin(), slots.end(), 0);
        EXPECT_FALSE((Manager().*l.isEquip)(0)) << "empty slots equip nothing";
        (Manager().*l.set)(7, 0);
        (Manager().*l.set)(7, 2);
        EXPECT_EQ(slots[0], 0) << "moving a kind empties its old slot";
        EXPECT_EQ(slots[2], 7);
        EXPECT_TRUE((Manager().*l.isEquip)(7));
        const auto before = slots;
        (Manager().*l.set)(9, static_cast<int>(count));
        (Manager().*l.set)(9, -1);
        EXPECT_EQ(slots, before) << "an index outside the slots is ignored";
        (Manager().*l.set)(0, 2);
        EXPECT_FALSE((Manager().*l.isEquip)(7));
    }
    Manager().SetCar(5);
    EXPECT_TRUE(Manager().IsEquipCar(5));
    Manager().SetCar(0);
    EXPECT_FALSE(Manager().IsEquipCar(0));
}

// The first purchase uses the level 1 row for everything: 300 gold and 2 of item 2008. The
// refusals sit just below those limits, with 1 fragment of 2 and 299 gold of 300.
TEST_F(UpgradeTest, BuyChecksFragmentsBeforeGoldAndChangesNothingWhenRefused) {
    struct Case {
        int gold, fragments, code;
    };
    const Case refusals[] = {
        {0, 0, GameError::NOT_ENOUGN_FRAG}, // short of both: fragments are named
        {1000, 1, GameError::NOT_ENOUGN_FRAG},
        {299, 2, GameError::NOT_ENOUGH_GOLD},
    };
    for (const auto& c : refusals) {
        SCOPED_TRACE(c.gold);
        Give(c.gold, 2008, c.fragments);
        // A full copy rather than a reference, so that any field altered by the refused call shows
        // up in SameValues.
        const Player before = Profile();
        const auto saved = SavedText();
        EXPECT_EQ(Manager().UpdateTurret(8), ErrorInfo(c.code));
        EXPECT_TRUE(Profile().SameValues(before));
        EXPECT_TRUE(SavedText() == saved) << "a refusal saves nothing";
    }

    Give(300, 2008, 2);
    EXPECT_EQ(Manager().UpdateTurret(8), ErrorInfo::None);
    EXPECT_EQ(Profile().gold.Value(), 0);
    EXPECT_EQ(Items().IndexOf(2008), -1) << "the fragments are spent";
    EXPECT_EQ(Profile().ownedTurretList, (Pairs{{3, 1}, {8, 1}}));
    const auto saved = SavedProfile();
    ASSERT_TRUE(saved);
    EXPECT_TRUE(saved->SameValues(Profile())) << "a purchase is saved at once";
}

// An upgrade mixes two rows. From level 2 to 3 the price (900) and the count (6) come from row 3,
// but the fragment item (2018) comes from row 2, so 1000 gold leaves 100 and the ten 2028 stay
// untouched.
TEST_F(UpgradeTest, UpgradePaysTheNextRowWithTheCurrentRowsFragmentsUntilTheLastLevel) {
    Profile().ownedTurretList = {{3, 1}, {8, 2}, {9, 1}};
    Give(1000, 2018, 6);
    Items().AddItem(2028, 10);
    EXPECT_EQ(Manager().UpdateTurret(8), ErrorInfo::None);
    EXPECT_EQ(Profile().gold.Value(), 100) << "level 3's price";
    EXPECT_EQ(Items().GetItemNum(2018), 0) << "level 3's count of level 2's fragment";
    EXPECT_EQ(Items().GetItemNum(2028), 10);
    EXPECT_EQ(Profile().ownedTurretList, (Pairs{{3, 1}, {8, 3}, {9, 1}})) << "in place";
    ASSERT_TRUE(SavedProfile());
    EXPECT_EQ(SavedProfile()->ownedTurretList, Profile().ownedTurretList);

    // Plenty of gold and of the last row's fragment, so the refusal can only come from having no
    // level 4 row.
    Give(100000, 2028, 100);
    EXPECT_EQ(Manager().UpdateTurret(8), ErrorInfo(GameError::REACH_MAX_LEVEL));
    EXPECT_EQ(Profile().gold.Value(), 100000);

    // Cars and skills walk the same road on their own tables.
    Give(150, 3001, 5);
    EXPECT_EQ(Manager().UpdateCar(1), ErrorInfo::None);
    EXPECT_EQ(Profile().ownedCarList, (Pairs{{1, 2}}));
    EXPECT_EQ(Manager().UpdateCar(1), ErrorInfo(GameError::REACH_MAX_LEVEL));
    // Pays for two steps exactly: 50 + 60 gold and 1 + 1 of item 2003. The first call buys the
    // skill, the second raises it to level 2.
    Give(110, 2003, 2);
    EXPECT_EQ(Manager().UpdateSkill(3), ErrorInfo::None);
    EXPECT_EQ(Manager().UpdateSkill(3), ErrorInfo::None);
    EXPECT_EQ(Manager().GetSkillLevel(3), 2);
    EXPECT_EQ(Profile().gold.Value(), 0);
}

TEST_F(UpgradeTest, FreeRowsNeedNoFragmentItem) {
    // Turret 9 needs completed level 4; without this the lock would refuse it before its cost
    // mattered.
    Profile().maxCompletedLevel = 4;
    EXPECT_EQ(Manager().UpdateTurret(9), ErrorInfo::None);
    EXPECT_TRUE(Manager().IsOwnedTurret(9, 1));
    EXPECT_TRUE(Items().Items().empty());
}

// Gold and fragments are plentiful, so a refusal here cannot be a shortage. Turret 11 is owned at
// level 1 with rows 1 and 3 only: the missing level 2 must not be skipped, nor be taken for the
// top level.
TEST_F(UpgradeTest, LockedKindsAndMissingRowsAreRefusedNotReportedAsSuccess) {
    Profile().ownedTurretList = {{3, 1}, {11, 1}};
    Profile().ownedSkillList = {{14, 1}, {3, 0}};
    Give(100000, 2008, 100);
    Items().AddItem(2003, 100);
    // Saves the edited profile first, so the text compared after each refusal already holds these
    // owned lists.
    ASSERT_TRUE(Manager().SavePlayerData());
    const Player before = Profile();
    const auto saved = SavedText();
    const std::pair<const char*, std::function<ErrorInfo()>> cases[] = {
        {"a turret locked by player level", [&] { return Manager().UpdateTurret(14); }},
        {"a car locked in a cycle", [&] { return Manager().UpdateCar(6); }},
        {"a kind without rows", [&] { return Manager().UpdateSkill(42); }},
        {"a gap in the levels", [&] { return Manager().UpdateTurret(11); }},
        {"an owned level of 0", [&] { return Manager().UpdateSkill(3); }},
    };
    for (const auto& [what, update] : cases) {
        SCOPED_TRACE(what);
        EXPECT_EQ(update(), ErrorInfo::Unknown);
        EXPECT_TRUE(Profile().SameValues(before));
        EXPECT_TRUE(SavedText() == saved);
    }
}

} // namespace
