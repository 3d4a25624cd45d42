/*
 * Sends events through the analysis manager and reads back, as JSON, what the two sinks behind it
 * wrote: the app-events SDK and the app-analytics host. The helpers flush both sinks before they
 * parse a file, as logged lines need not be on disk yet. Each boot fixes the clock, so dates and
 * user ids can be compared exactly. A runtime restart followed by another boot plays a new launch,
 * in which the preferences and event files of the earlier one are still there.
 */
#include "Lumet/Analysis/AnalysisManager.h"
#include "Lumet/Analysis/AnalysisInstance.h"
#include "Lumet/Analysis/AnalysisUtil.h"
#include "Lumet/SDK/AnalyticsAppHost.h"
#include "Lumet/SDK/AppEvents.h"
#include "Lumet/SDK/SDKSetting.h"
#include "Lumet/SDK/SDKTypes.h"

#include "Engine/Platform/PreferenceStore.h"
#include "EngineFixture.h"
#include "GameBase/GameMain.h"

#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace Lumet::Analysis;
using Lumet::SDK::AnalyticsAppHost;
using Lumet::SDK::AppEvents;
using json = nlohmann::ordered_json;

namespace {

// 2026-03-01 17:00:05 UTC is already 2 March in UTC+8.
std::chrono::system_clock::time_point At(int daysLater) {
    // Eight hours on from 17:00:05 is 01:00:05 the next day. With daysLater = 40 this is 10 April
    // in UTC and 11 April in UTC+8.
    return std::chrono::sys_days(std::chrono::year(2026) / 3 / 1) + std::chrono::hours(17) +
           std::chrono::seconds(5) + std::chrono::days(daysLater);
}

// Boots analytics in SetUp, so a test can log at once; a test that restarts the runtime has to
// call Boot again itself.
class AnalysisTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Lumet::SDK::RegisterSDKTypes();
        Boot();
    }
    // What the game does at start: the host under the root, the clock of the test.
    void Boot(int daysLater = 0) {
        // Captured by value, because the manager keeps calling the clock after Boot has returned.
        AnalysisManager::SetClock([daysLater] { return At(daysLater); });
        m_host = AnalyticsAppHost::EnsureUnder(*GameBase::GameMain::Instance()->GetSceneObject());
        // The check runs on another thread. Once it is done, the host needs a frame to take up the
        // app, hence the step after the wait.
        Lumet::SDK::AppAnalytics::Current().WaitForCheck();
        Step();
    }
    // Every line of a sink's file, once what was logged is on disk.
    std::vector<json> Lines(const char* file) {
        AppEvents::Current().Flush();
        // The host has no app while its check is pending or after it failed, so both pointers are
        // tested.
        if (m_host && m_host->app()) m_host->app()->Flush();
        std::vector<json> out;
        // A file that was never made gives an empty list, since the first getline fails.
        std::ifstream in(DataDir() / "Analytics" / file);
        for (std::string line; std::getline(in, line);)
            out.push_back(json::parse(line));
        return out;
    }
    std::vector<json> Events() { return Lines(AppEvents::FILE_NAME); }
    std::vector<json> AppLines() { return Lines(Lumet::SDK::AnalyticsApp::FILE_NAME); }
    // The json alias is the ordered kind, so the keys come back in the order they were written and
    // tests can compare that order.
    static std::vector<std::string> Keys(const json& object) {
        std::vector<std::string> keys;
        for (auto it = object.begin(); it != object.end(); ++it)
            keys.push_back(it.key());
        return keys;
    }

    // Not owned here; each Boot fetches it anew.
    AnalyticsAppHost* m_host = nullptr;
};

TEST_F(AnalysisTest, FirstLaunchStoresTimeAndVersionAndLaterEventsSendTheStoredOnes) {
    Engine::PreferenceStore& prefs = Engine::PreferenceStore::Shared();
    EXPECT_FALSE(prefs.HasKey("FirstLaunchTime"));
    AnalysisManager::Instance()->Event(AnalysisDefine::EVENT_GAME_LAUNCH);
    EXPECT_EQ(prefs.GetString("FirstLaunchTime"), "20260302") << "the day in UTC+8";
    EXPECT_EQ(prefs.GetString("FirstLaunchVersion"), AnalysisManager::AppVersion());

    // Forty days on, in a new run, a version that an older build stored.
    prefs.SetString("FirstLaunchVersion", "0.0.9");
    RestartRuntime();
    Boot(40);
    AnalysisManager::Instance()->Event(AnalysisDefine::EVENT_LEVELUP, {AnalysisDefine::PARAM_LEVEL, 3});
    // The id joins the device id, the stored first day and the present time. That last part is in
    // UTC, so it reads 20260410-170005 where EventTime gives the same moment as 20260411-010005.
    EXPECT_EQ(AnalysisManager::AnalysisUserID(), prefs.DeviceId() + "_20260302+20260410-170005");

    // Both sinks must carry the same identity fields and differ only in the key that holds them.
    // Each file has two lines, because the one from before the restart is kept.
    for (const auto& [events, params] :
         {std::pair{Events(), "parameters"}, std::pair{AppLines(), "params"}}) {
        ASSERT_EQ(events.size(), 2u);
        const json& first = events[0][params];
        const json& later = events[1][params];
        const std::vector<std::string> identity = {"UserID", "RegisterTime", "EventTime", "RegisterVersion"};
        EXPECT_EQ(Keys(first), identity);
        EXPECT_EQ(first["UserID"], prefs.DeviceId());
        EXPECT_EQ(first["EventTime"], "20260302-010005");
        EXPECT_EQ(first["RegisterVersion"], AnalysisManager::AppVersion());
        // The four identity fields plus Level.
        EXPECT_EQ(Keys(later).size(), 5u);
        EXPECT_EQ(later["RegisterTime"], "20260302") << "stored, not today";
        EXPECT_EQ(later["EventTime"], "20260411-010005");
        EXPECT_EQ(later["RegisterVersion"], "0.0.9");
    }
    EXPECT_EQ(Events()[1]["parameters"]["Level"], 3) << "a number to the app-events SDK";
    EXPECT_EQ(AppLines()[1]["params"]["Level"], "3") << "the value's text to the app-analytics SDK";
    EXPECT_EQ(Events()[1]["name"], "Level");
    EXPECT_EQ(Events()[1]["value"], 1);
}

TEST_F(AnalysisTest, PairListsBecomeMapsInOrder) {
    struct Case {
        const char* name;
        std::vector<AnalysisValue> args;
        AnalysisParams expected;
        // Whether the list is faulty enough to log an error; a faulty list logs exactly one,
        // however it is cut down.
        bool reported;
    };
    // Arguments are read two at a time as name and value. In {"ID", 1, "ID", 2} the second pair is
    // dropped and reported, while a number in a name's place is turned into text without a report.
    const std::vector<Case> cases = {
        {"empty", {}, {}, false},
        {"pairs keep their order and types",
         {"Type", "Turret", "Level", 2, "Time", 12.5f, "On", true},
         {{"Type", "Turret"}, {"Level", 2}, {"Time", 12.5}, {"On", true}},
         false},
        {"odd: the last name goes", {"Type", "Turret", "Name"}, {{"Type", "Turret"}}, true},
        {"a lone name", {"Type"}, {}, true},
        {"a name given twice keeps the first", {"ID", 1, "ID", 2}, {{"ID", 1}}, true},
        {"a number as a name is its text", {7, "x"}, {{"7", "x"}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestSupport::LogCapture log;
        EXPECT_EQ(AnalysisUtil::ParamToDic(c.args), c.expected);
        EXPECT_EQ(log.Count(Engine::LogType::Error), c.reported ? 1 : 0);
    }
    // 12.3 has no exact float value and would show extra digits if widened to double first, so the
    // text must come from the float itself.
    EXPECT_EQ(AnalysisValue(12.3f).Text(), "12.3");
    EXPECT_EQ(AnalysisValue(false).Text(), "False");
}

TEST_F(AnalysisTest, AnOddListIsReportedAndItsCompletePairsAreSent) {
    TestSupport::LogCapture log;
    AnalysisManager::Instance()->Event(AnalysisDefine::EVENT_POWER_USE, {"Type", "Turret", "Name"});
    EXPECT_TRUE(log.Contains("<color=red>[Analysis]</color>\tParam should be pair!"));
    const auto events = Events();
    ASSERT_EQ(events.size(), 1u);
    // Being last, Type shows that the event's own pairs follow the identity fields and that
    // nothing came of the lone name.
    EXPECT_EQ(Keys(events[0]["parameters"]).back(), "Type");
    EXPECT_EQ(events[0]["parameters"]["Type"], "Turret");
    EXPECT_FALSE(events[0]["parameters"].contains("Name"));
    // The debug line names the event and each pair.
    bool logged = false;
    // Only the two ends of the line are compared, since the middle holds the user id and times.
    // The search covers each captured line, as others may be logged around it.
    for (const auto& line : log.Lines())
        logged |= line.text.starts_with("<color=green>[Analysis]</color>\tEvent :PowerUse + UserID : ") &&
                  line.text.ends_with(" + Type : Turret");
    EXPECT_TRUE(logged);
}

TEST_F(AnalysisTest, TheSilentImplementationSendsNothingAnywhere) {
    struct Case {
        const char* name;
        std::function<void()> switchOff;
    };
    const std::vector<Case> cases = {
        {"the flag", [] { AnalysisManager::SetEnableAnalysis(false); }},
        {"the setting",
         [] {
             auto setting = std::make_shared<Lumet::SDK::SDKSetting>();
             setting->EnableAnalysis = false;
             Lumet::SDK::SDKSetting::Install(setting);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RestartRuntime();
        // Switched off after the restart but before Boot, so analysis is already disabled when the
        // host comes up.
        c.switchOff();
        Boot();
        ASSERT_FALSE(AnalysisManager::EnableAnalysis());
        AnalysisBase* silent = AnalysisManager::Instance();
        // typeid of the dereferenced pointer gives the dynamic type, so this asks for exactly the
        // base class; a dynamic_cast would accept a derived one too.
        EXPECT_EQ(typeid(*silent), typeid(AnalysisBase));
        silent->Event(AnalysisDefine::EVENT_GAME_LAUNCH);
        silent->Event(AnalysisDefine::EVENT_BUTTON_CLICK, {AnalysisDefine::PARAM_TYPE, "PauseBtn"});
        silent->MissionStart("1");
        Step(2);
        EXPECT_FALSE(AppEvents::Current().IsInitialized());
        EXPECT_FALSE(AppEvents::Current().Writer());
        ASSERT_TRUE(m_host->app()) << "the host is there, and gets nothing";
        EXPECT_FALSE(m_host->app()->Writer());
        // Looked at directly and not through Lines(), because a missing file and an empty one
        // would both give no lines there.
        EXPECT_FALSE(std::filesystem::exists(DataDir() / "Analytics"));
    }
    // Switched on again within the run: the sending one takes over.
    AnalysisManager::SetEnableAnalysis(true);
    // The last case left a setting installed that disables analysis, so this also shows that the
    // flag takes effect in spite of it.
    EXPECT_NE(dynamic_cast<AnalysisInstance*>(AnalysisManager::Instance()), nullptr);
}

TEST_F(AnalysisTest, TheAppEventsOverlayStopsAndRestartsTime) {
    TestSupport::LogCapture log;
    // Called for its effect alone: it brings up the app-events SDK, which logs the state line
    // checked next. The log capture has to exist before it.
    AnalysisManager::Instance();
    EXPECT_TRUE(log.Contains("<color=green>[Analysis]</color>\tLogin : False\t\tInit : True"));
    AppEvents::Current().SetOverlayShown(true);
    EXPECT_EQ(RT().GetTime().timeScale, 0.0f);
    // Frames go on running at time scale 0, but each passes no game time.
    Step(3);
    EXPECT_EQ(RT().GetTime().deltaTime, 0.0f) << "the game stands while hidden";
    AppEvents::Current().SetOverlayShown(false);
    EXPECT_EQ(RT().GetTime().timeScale, 1.0f);
}

TEST_F(AnalysisTest, ASuccessfulRewardVideoAlsoSendsTheStandardContentView) {
    AnalysisManager::Instance()->Event("RewardVideo", {"State", "Success"});
    AnalysisManager::Instance()->Event("RewardVideo", {"State", "Fail"});
    const auto events = Events();
    // Success gives two events and Fail gives one, so the content view sits at index 1, between
    // the two videos.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0]["name"], "RewardVideo");
    EXPECT_EQ(events[1]["name"], AppEvents::EVENT_VIEWED_CONTENT);
    // An ordinary event carries a value of 1, as the launch test shows; the content view has none.
    EXPECT_FALSE(events[1].contains("value"));
    const json& content = events[1]["parameters"];
    EXPECT_EQ(content["State"], "Success");
    for (const char* key : {AppEvents::PARAM_CONTENT_TYPE, AppEvents::PARAM_DESCRIPTION,
                            AppEvents::PARAM_CONTENT_ID, AppEvents::PARAM_CURRENCY})
        EXPECT_EQ(content[key], "") << key;
    EXPECT_EQ(events[2]["parameters"]["State"], "Fail");
    EXPECT_EQ(AppLines().size(), 2u) << "the app-analytics SDK has no content view";
}

TEST_F(AnalysisTest, MissionsAreEventsOfTheirName) {
    AnalysisManager::Instance()->MissionStart("3-1", MissionType::Story);
    AnalysisManager::Instance()->MissionCompleted("3-1");
    const auto events = Events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["name"], "MissionStart");
    EXPECT_EQ(events[1]["name"], "MissionCompleted");
    // The mission's name travels as the LevelName parameter, while the event itself is named after
    // the call.
    EXPECT_EQ(events[1]["parameters"]["LevelName"], "3-1");
}

} // namespace
