/*
 * Checks the daily sign-in: when a day counts, what IsSignToday answers, and that the profile is
 * saved even when nothing is counted. Days are plain integers handed in by the test, so no clock
 * is involved. The tests write to the live profile, call Sign, and then compare both that profile
 * and the copy read back by SavedProfile.
 */
#include "Varkoss/Progress/DailySignManager.h"
#include "Engine/Resources/Resources.h"
#include "EngineFixture.h"
#include "Varkoss/Progress/PlayerCodec.h"
#include "Varkoss/Progress/PlayerDataManager.h"

using Varkoss::DailySignManager;
using Varkoss::Player;
using Varkoss::PlayerCodec;
using Varkoss::PlayerDataManager;

namespace ProgressTest { // defined in PlayerDataManagerTest.cpp
void ForgetRun();
void UseAssets(const std::filesystem::path& assets);
void WriteTable(const std::filesystem::path& assets, const std::string& name, const std::string& fields);
std::unique_ptr<Player> SavedProfile();
} // namespace ProgressTest

namespace {

using namespace ProgressTest;

class DailySignTest : public TestSupport::EngineTest {
protected:
    // The temporary asset folder must be in place and its item table written before the run is
    // forgotten and the manager reset, so that what is created next starts from these assets.
    void SetUp() override {
        EngineTest::SetUp();
        UseAssets(m_assets.Path());
        WriteTable(m_assets.Path(), "ItemSetting", R"("itemList": [{"id": 2001, "name": "碎片"}])");
        ForgetRun();
        DailySignManager::ResetInstance();
    }
    void TearDown() override {
        ForgetRun();
        DailySignManager::ResetInstance();
        // The resource root goes back to the real assets, because the temporary folder disappears
        // with the fixture.
        Engine::Resources::SetRoot(VARKOSS_SOURCE_DIR "/assets");
        EngineTest::TearDown();
    }
    Player& Profile() { return PlayerDataManager::Instance()->PlayerInfo(); }
    DailySignManager& Signs() { return *DailySignManager::Instance(); }

    TestSupport::TempDir m_assets;
};

TEST_F(DailySignTest, TheSameDayCountsOnceAndTheSecondSignInStillSaves) {
    EXPECT_TRUE(Signs().Sign(20000));
    EXPECT_EQ(Signs().GetSignCount(), 1);
    EXPECT_TRUE(Signs().IsSignToday(20000));
    EXPECT_FALSE(Signs().IsSignToday(20001));
    auto saved = SavedProfile();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->signCount, 1);
    EXPECT_EQ(saved->lastSignDay, 20000);

    // Changed since that save: the second sign-in of the day counts nothing but writes it.
    Profile().playerName.SetValue(std::string("签到者"));
    // False means that the day was already counted, not that saving failed.
    EXPECT_FALSE(Signs().Sign(20000));
    saved = SavedProfile();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->signCount, 1);
    EXPECT_EQ(saved->playerName.Value(), "签到者");
}

// A gap adds one and no more: from day 90 to day 100 the count goes from 5 to 6. A clock set back
// from 100 to 95 leaves both the count and the last day alone, so the same days cannot be signed
// twice.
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
        // This holds for the set-back clock too: with 100 as the last signed day, day 95 already
        // counts as signed.
        EXPECT_TRUE(Signs().IsSignToday(c.today));
        ASSERT_TRUE(SavedProfile());
        EXPECT_EQ(SavedProfile()->signCount, c.countAfter);
    }
    // Set back and then forward past the last signed day, it counts again.
    Profile().lastSignDay = 100;
    // The refused day 99 must leave lastSignDay at 100, so that 101 is the first day to count
    // again.
    EXPECT_FALSE(Signs().Sign(99));
    EXPECT_TRUE(Signs().Sign(101));
}

TEST_F(DailySignTest, SigningInChangesNothingButTheCountAndTheDay) {
    Profile().gold.SetValue(1234);
    Profile().diamond.SetValue(56);
    Profile().engineModule.SetValue(3);
    Profile().itemList = {{2001, 4}};
    // Every profile field but the two sign-in ones, as saved.
    const auto rest = [](const Player& p) {
        // Comparing the encoded profile covers the fields the codec writes, including ones added
        // later, without listing them here.
        auto json = PlayerCodec::ToJson(p);
        json.erase("signCount");
        json.erase("lastSignDay");
        return json;
    };
    const auto before = rest(Profile());
    for (int day = 1; day <= 9; ++day) { // past a week, the same day twice
        // Days 501 to 509 are each signed twice, and only the first call of each pair counts,
        // which makes 9.
        ASSERT_TRUE(Signs().Sign(500 + day));
        Signs().Sign(500 + day);
    }
    EXPECT_EQ(Profile().signCount, 9);
    EXPECT_EQ(rest(Profile()), before);
    const auto saved = SavedProfile();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->signCount, 9);
    EXPECT_EQ(rest(*saved), before);
}

} // namespace
