/*
 * Checks how items are given and taken: currency ids change fields of the profile, known item ids
 * stack in the bag, and unknown ids are reported back but not kept. AddItem is tried both with one
 * id and number and with texts that list several pairs separated by a bar. The item manager works
 * on the live profile and leaves saving to others, so each test begins by forgetting the previous
 * run.
 */
#include "Varkoss/Progress/ItemManager.h"
#include "Engine/Resources/Resources.h"
#include "EngineFixture.h"
#include "Varkoss/Progress/PlayerDataManager.h"

#include <climits>

using Varkoss::ItemManager;
using Varkoss::Player;
using Varkoss::PlayerDataManager;
using Varkoss::SavedItemData;

namespace ProgressTest { // defined in PlayerDataManagerTest.cpp
void ForgetRun();
void UseAssets(const std::filesystem::path& assets);
void WriteTable(const std::filesystem::path& assets, const std::string& name, const std::string& fields);
std::optional<std::string> SavedText();
} // namespace ProgressTest

namespace {

using namespace ProgressTest;

// The item table knows 2001 and 2002; 9999 is unknown.
class ItemManagerTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        UseAssets(m_assets.Path());
        // The third row repeats id 2001 under another name, so that a test can tell which of the
        // two rows is used.
        WriteTable(m_assets.Path(), "ItemSetting", R"("itemList": [
            {"id": 2001, "name": "炮塔碎片", "imgPath": "Sprite/Item/2001"},
            {"id": 2002, "name": "技能碎片"},
            {"id": 2001, "name": "重复"}])");
        ForgetRun();
    }
    void TearDown() override {
        ForgetRun();
        // Later tests need the real assets again, as the temporary folder is removed with this
        // fixture.
        Engine::Resources::SetRoot(VARKOSS_SOURCE_DIR "/assets");
        EngineTest::TearDown();
    }
    ItemManager& Items() { return *ItemManager::Instance(); }
    Player& Profile() { return PlayerDataManager::Instance()->PlayerInfo(); }

    TestSupport::TempDir m_assets;
};

// Three rows with two different ids leave two entries, and 2001 keeps the name from its first row.
TEST_F(ItemManagerTest, ItemDictHoldsTheTableRowsFirstRowOfAnIdWinning) {
    ASSERT_NE(Items().GetItemData(2001), nullptr);
    EXPECT_EQ(Items().GetItemData(2001)->name, "炮塔碎片");
    EXPECT_EQ(Items().GetItemData(9999), nullptr);
    EXPECT_EQ(Items().ItemDict.size(), 2u);
}

TEST_F(ItemManagerTest, CurrencyIdsGoToTheirFieldsAndNeverIntoTheBag) {
    // Each currency id is paired with a pointer to the profile field it must change, so one loop
    // can check them all.
    const std::pair<int, GameBase::EventValue<int> Player::*> currencies[] = {{1, &Player::gold},
                                                                              {2, &Player::diamond},
                                                                              {3, &Player::engineModule},
                                                                              {4, &Player::armingModule},
                                                                              {5, &Player::toolCase}};
    for (const auto& [id, field] : currencies) {
        SCOPED_TRACE(id);
        const auto given = Items().AddItem(id, 500);
        ASSERT_TRUE(given);
        EXPECT_EQ(given->id, id);
        EXPECT_EQ(given->num, 500);
        EXPECT_EQ((Profile().*field).Value(), 500);
        EXPECT_FALSE(Items().ReduceItem(id, 1)) << "currencies are not bag items, even when held";
        EXPECT_EQ(Items().GetItemNum(id), 0);
    }
    EXPECT_TRUE(Items().Items().empty());
}

TEST_F(ItemManagerTest, BagItemsStackByIdInFirstEntryOrderAndUnknownIdsAreNotKept) {
    // The profile is created before the saved text is read, so that anything its creation might
    // write is not mistaken for a save by the item manager.
    Profile();
    const auto savedBefore = SavedText();
    Items().AddItem(2002, 1);
    Items().AddItem(2001, 3);
    const auto again = Items().AddItem(2001, 3);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->num, 3) << "the record says what this call gave";
    // 2002 was added first and stays at index 0. The second 3 of 2001 joins the entry at index 1
    // and makes 6 instead of opening a third entry.
    ASSERT_EQ(Items().Items().size(), 2u);
    EXPECT_EQ(Items().Items()[0].id, 2002);
    EXPECT_EQ(Items().Items()[1].num, 6);
    EXPECT_EQ(Items().IndexOf(2001), 1);
    EXPECT_EQ(Items().GetSavedItem(2001)->num, 6);
    EXPECT_EQ(Items().GetSavedItem(9999), nullptr);

    const auto unknown = Items().AddItem(9999, 4);
    ASSERT_TRUE(unknown) << "the caller still learns what was meant";
    EXPECT_EQ(Items().IndexOf(9999), -1);
    // Zero and negative amounts give no record and leave the stack at 6, so AddItem cannot be used
    // to take items away.
    EXPECT_FALSE(Items().AddItem(2001, 0));
    EXPECT_FALSE(Items().AddItem(2001, -2));
    EXPECT_EQ(Items().GetItemNum(2001), 6);

    // 6 are already held, so a plain sum would go past the int range.
    Items().AddItem(2001, INT_MAX);
    EXPECT_EQ(Items().GetItemNum(2001), INT_MAX) << "a stack stops at the int range instead of wrapping";
    EXPECT_TRUE(SavedText() == savedBefore) << "the item manager never saves";
}

TEST_F(ItemManagerTest, ReduceTakesOnlyWhatIsHeldAndEmptyEntriesLeaveTheBag) {
    Items().AddItem(2001, 6);
    Items().AddItem(2002, 2);
    EXPECT_TRUE(Items().ReduceItem(2001, 0)) << "nothing asked, nothing taken";
    // Asking for 7 of 6 is refused as a whole; there is no partial taking, and the 6 remain.
    EXPECT_FALSE(Items().ReduceItem(2001, 7));
    EXPECT_EQ(Items().GetItemNum(2001), 6);
    EXPECT_FALSE(Items().ReduceItem(9999, 1));
    EXPECT_TRUE(Items().ReduceItem(2001, 2));
    EXPECT_EQ(Items().GetItemNum(2001), 4);
    EXPECT_TRUE(Items().ReduceItem(2001, 4));
    EXPECT_EQ(Items().GetItemNum(2001), 0);
    EXPECT_EQ(Items().IndexOf(2001), -1) << "an entry at 0 leaves the bag";
    // RemoveItem drops the whole stack of 2 whatever its size, and calling it again for an id that
    // is gone changes nothing.
    Items().RemoveItem(2002);
    Items().RemoveItem(2002);
    EXPECT_TRUE(Items().Items().empty());
}

TEST_F(ItemManagerTest, RewardTextsGiveEveryGoodPairAndWarnAboutTheRest) {
    // An empty optional in given stands for a pair that was read but gave nothing, while a pair
    // that could not be read has no place in the list at all.
    struct Case {
        const char* ids;
        const char* nums;
        std::vector<std::optional<SavedItemData>> given;
        int gold;
        int fragments;
        const char* warning; // exact text, or null for none
    };
    // Lists of different length give nothing at all, but one unreadable pair costs only itself:
    // 99999999999 does not fit an int, and the 2 of item 2001 is still given. In "0| 7" the zero
    // yields an empty record without a warning, and the space before 7 is accepted.
    const Case cases[] = {
        {"1|2001", "500|3", {SavedItemData{1, 500}, SavedItemData{2001, 3}}, 500, 3, nullptr},
        {"1|2001", "500", {}, 0, 0, "道具信息配置错误,id和数量不匹配,id:<1|2001> , 数量:<500>"},
        {"1|x", "5|6", {SavedItemData{1, 5}}, 5, 0, "id或数量解析错误,id:<x> , 数量:<6>"},
        {"", "5", {}, 0, 0, "道具id或者数量信息未配置"},
        {"2001|1", "0| 7", {std::nullopt, SavedItemData{1, 7}}, 7, 0, nullptr},
        {"1|2001",
         "99999999999|2",
         {SavedItemData{2001, 2}},
         0,
         2,
         "id或数量解析错误,id:<1> , 数量:<99999999999>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.ids) + " / " + c.nums);
        // Gold and bag start empty for each case, so the totals checked below come from this call
        // alone.
        ForgetRun();
        TestSupport::LogCapture log;
        const auto given = Items().AddItem(c.ids, c.nums);
        // Equal sizes are required before the loop, which uses one index for both lists.
        ASSERT_EQ(given.size(), c.given.size());
        for (size_t i = 0; i < given.size(); ++i) {
            ASSERT_EQ(given[i].has_value(), c.given[i].has_value()) << i;
            if (!given[i]) continue;
            EXPECT_EQ(given[i]->id, c.given[i]->id) << i;
            EXPECT_EQ(given[i]->num, c.given[i]->num) << i;
        }
        EXPECT_EQ(Profile().gold.Value(), c.gold);
        EXPECT_EQ(Items().GetItemNum(2001), c.fragments);
        std::vector<std::string> warnings;
        for (const auto& line : log.Lines())
            if (line.type == Engine::LogType::Warning) warnings.push_back(line.text);
        // The whole list is compared, so a second warning fails a case as surely as a missing or
        // reworded one.
        EXPECT_EQ(warnings, c.warning ? std::vector<std::string>{c.warning} : std::vector<std::string>{});
    }
}

} // namespace
