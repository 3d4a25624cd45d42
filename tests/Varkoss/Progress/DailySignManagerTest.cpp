#include "Varkoss/Progress/DailySignManager.h"
#include "EngineFixture.h"
#include "Varkoss/Data/DailySignSetting.h"
#include "Varkoss/Progress/ItemManager.h"
#include "Varkoss/Progress/PlayerCodec.h"
#include "Varkoss/Progress/PlayerDataManager.h"

using Varkoss::DailySignManager;
using Varkoss::ItemManager;
using Varkoss::Player;
using Varkoss::PlayerDataManager;

namespace ProgressTest { // defined in PlayerDataManagerTest.cpp
void ForgetRun();
void UseAssets(const std::filesystem::path& assets);
void WriteTable(const std::filesystem::path& assets, const std::string& name, const std::string& fields);
std::unique_ptr<Player> SavedProfile();
} // namespace ProgressTest

namespace {

using namespace ProgressTest;

// A three-day sign-in week: 100 gold, 3 fragments 2001, 5 diamonds and 50 gold.
class DailySignTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        UseAssets(m_assets.Path());
        WriteTable(m_assets.Path(), "DailySignSetting", R"("signList": [
            {"id": 1, "day": 1, "reward": "1", "rewardNum": "100"},
            {"id": 2, "day": 2, "reward": "2001", "rewardNum": "3"},
            {"id": 3, "day": 3, "reward": "2|1", "rewardNum": "5|50"}])");
        WriteTable(m_assets.Path(), "ItemSetting", R"("itemList": [{"id": 2001, "name": "碎片"}])");
        ForgetRun();
        Varkoss::DailySignSetting::Unload();
        DailySignManager::ResetInstance();
    }
    void TearDown() override {
        ForgetRun();
        Varkoss::DailySignSetting::Unload();
        DailySignManager::ResetInstance();
        Engine::Resources::SetRoot(VARKOSS_SOURCE_DIR "/assets");
        EngineTest::TearDown();
    }
    Player& Profile() { return PlayerDataManager::Instance()->PlayerInfo(); }
    DailySignManager& Signs() { return *DailySignManager::Instance(); }

    TestSupport::TempDir m_assets;
};

TEST_F(DailySignTest, TheSameDayCountsOnceAndTheSecondSignInStillSaves) {
    const auto first = Signs().Sign(20000);
    EXPECT_TRUE(first.counted);
    EXPECT_EQ(Signs().GetSignCount(), 1);
    EXPECT_TRUE(Signs().IsSignToday(20000));
    EXPECT_FALSE(Signs().IsSignToday(20001));
    auto saved = SavedProfile();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->signCount, 1);
    EXPECT_EQ(saved->lastSignDay, 20000);

    // Changed since that save: the second sign-in of the day counts nothing but writes it.
    Profile().playerName.SetValue(std::string("签到者"));
    const int gold = Profile().gold.Value();
    const auto second = Signs().Sign(20000);
    EXPECT_FALSE(second.counted);
    EXPECT_TRUE(second.paid.empty());
    EXPECT_EQ(Profile().gold.Value(), gold) << "a day pays once";
    saved = SavedProfile();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->signCount, 1);
    EXPECT_EQ(saved->playerName.Value(), "签到者");
}

TEST_F(DailySignTest, MissedDaysAreNeitherCountedNorResetAndAClockSetBackCountsNothing) {
    struct Case {
        int lastDay, today, countAfter, lastDayAfter;
    };
    for (const Case& c : {Case{90, 100, 6, 100}, Case{90, 91, 6, 91}, Case{100, 95, 5, 100},
                          Case{100, 100, 5, 100}, Case{0, 1, 6, 1}}) {
        SCOPED_TRACE("last " + std::to_string(c.lastDay) + ", today " + std::to_string(c.today));
        Profile().signCount = 5;
        Profile().lastSignDay = c.lastDay;
        Signs().Sign(c.today);
        EXPECT_EQ(Signs().GetSignCount(), c.countAfter);
        EXPECT_EQ(Profile().lastSignDay, c.lastDayAfter);
        EXPECT_TRUE(Signs().IsSignToday(c.today));
        ASSERT_TRUE(SavedProfile());
        EXPECT_EQ(SavedProfile()->signCount, c.countAfter);
    }
    // Set back and then forward past the last signed day, it counts again.
    Profile().lastSignDay = 100;
    EXPECT_FALSE(Signs().Sign(99).counted);
    EXPECT_TRUE(Signs().Sign(101).counted);
}

TEST_F(DailySignTest, EachCountedDayPaysItsDayOfTheWeekThroughTheProfile) {
    std::vector<int> gold, frags, diamonds;
    for (int day = 1; day <= 4; ++day) {
        const auto result = Signs().Sign(1000 + day);
        ASSERT_TRUE(result.counted);
        gold.push_back(Profile().gold.Value());
        frags.push_back(ItemManager::Instance()->GetItemNum(2001));
        diamonds.push_back(Profile().diamond.Value());
        if (day == 3) {
            ASSERT_EQ(result.paid.size(), 2u);
            EXPECT_EQ(result.paid[0].id, 2);
            EXPECT_EQ(result.paid[0].num, 5);
        }
    }
    EXPECT_EQ(gold, (std::vector<int>{100, 100, 150, 250})) << "the fourth sign-in starts the week again";
    EXPECT_EQ(frags, (std::vector<int>{0, 3, 3, 3}));
    EXPECT_EQ(diamonds, (std::vector<int>{0, 0, 5, 5}));
    ASSERT_TRUE(SavedProfile());
    EXPECT_EQ(SavedProfile()->gold.Value(), 250) << "what a sign-in pays is saved with it";
}

} // namespace
