/*
 * Covers the dependency check that makes the analytics app, the host object that passes events on
 * to it, and the store-review component. The check runs on its own thread, and the host takes up
 * its outcome in a later frame. Until then the host holds the events it is given; afterwards it
 * hands them on in order, or logs one error and lets them go if the check failed. Host tests
 * therefore wait for the check and then step before they look at the app.
 */
#include "Lumet/SDK/AnalyticsAppHost.h"
#include "Lumet/SDK/AppAnalytics.h"
#include "Lumet/SDK/StoreReviewMgr.h"

#include "EngineFixture.h"
#include "GameBase/GameBaseTypes.h"
#include "GameBase/GameMain.h"
#include "Lumet/SDK/SDKTypes.h"

#include <atomic>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace Lumet::SDK;

namespace {

// The default app is made on the check's thread and read on this one: the reader must see
// either none or the whole app (run it under ThreadSanitizer to see the ordering checked).
TEST(AppAnalyticsTest, TheDefaultAppIsPublishedWholeFromTheCheckThread) {
    TestSupport::TempDir dir;
    // Too long for a string's inline buffer, so the path's text lives on the heap and an app seen
    // half-made is more likely to show a wrong folder.
    const std::filesystem::path folder = dir.Path() / ("Analytics-" + std::string(200, 'x'));
    for (int round = 0; round < 200; ++round) {
        AppAnalytics sdk(folder);
        // Atomic because the callback stores it from the check's thread.
        std::atomic<int> status{-1};
        sdk.CheckAndFixDependenciesAsync([&](DependencyStatus s) { status.store(static_cast<int>(s)); });
        AnalyticsApp* app = nullptr;
        // Polls without waiting for the check first, since a wait would order the two threads by
        // itself and the test would prove nothing about the app pointer.
        while (!(app = sdk.DefaultApp()))
            ; // the main thread polls as the host's frames do
        ASSERT_EQ(app->Folder(), folder) << "round " << round;
        // The app can be visible before the callback has run, so the status is read only after
        // this wait.
        sdk.WaitForCheck();
        EXPECT_EQ(status.load(), static_cast<int>(DependencyStatus::Available));
    }
}

TEST(AppAnalyticsTest, TheCheckNamesWhatIsWrongAndMakesNothing) {
    TestSupport::TempDir dir;
    std::ofstream(dir.Path() / "file") << "x";
    struct Case {
        std::filesystem::path folder;
        DependencyStatus expected;
    };
    // A folder that does not exist yet is fine as long as its parent does; a plain file in its
    // place or a missing parent is not.
    for (const Case& c : {Case{dir.Path() / "Analytics", DependencyStatus::Available},
                          Case{dir.Path() / "file", DependencyStatus::UnavailableInvalid},
                          Case{dir.Path() / "gone" / "Analytics", DependencyStatus::UnavailableMissing}}) {
        AppAnalytics sdk(c.folder);
        // Starts at a status that no case expects, so a callback that never ran fails the
        // comparison.
        DependencyStatus seen = DependencyStatus::UnavailableOther;
        sdk.CheckAndFixDependenciesAsync([&](DependencyStatus s) { seen = s; });
        sdk.WaitForCheck();
        EXPECT_EQ(seen, c.expected) << c.folder;
        EXPECT_EQ(sdk.DefaultApp() != nullptr, c.expected == DependencyStatus::Available);
    }
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "Analytics")) << "the first event makes the folder";
}

class AnalyticsAppHostTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameBase::RegisterGameBaseTypes();
        RegisterSDKTypes();
    }
    AnalyticsAppHost* MakeHost() {
        return AnalyticsAppHost::EnsureUnder(*GameBase::GameMain::Instance()->GetSceneObject());
    }
    // Does not flush, unlike a live reader would need: call Flush on the app first or the last
    // lines may be missing.
    std::vector<nlohmann::json> Lines() {
        std::vector<nlohmann::json> out;
        std::ifstream in(DataDir() / "Analytics" / AnalyticsApp::FILE_NAME);
        for (std::string line; std::getline(in, line);)
            out.push_back(nlohmann::json::parse(line));
        return out;
    }
};

TEST_F(AnalyticsAppHostTest, EventsBeforeTheCheckIsDoneArriveOnceItIs) {
    AnalyticsAppHost* host = MakeHost();
    EXPECT_EQ(MakeHost(), host) << "one host";
    EXPECT_EQ(host->GetSceneObject()->Parent(), GameBase::GameMain::Instance()->GetSceneObject());
    host->LogEvent("GameLaunch", {{"UserID", "u"}});
    AppAnalytics::Current().WaitForCheck();
    // Logged when the check is done but no frame has run since, so it must still line up behind
    // the first event.
    host->LogEvent("Level", {{"Level", "2"}});
    Step();
    ASSERT_TRUE(host->app());
    EXPECT_FALSE(host->CheckPending());
    host->app()->Flush();
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], nlohmann::json::parse(R"({"event": "GameLaunch", "params": {"UserID": "u"}})"));
    EXPECT_EQ(lines[1]["event"], "Level") << "in the order they were logged";
}

TEST_F(AnalyticsAppHostTest, AFailedCheckIsLoggedOnceAndItsEventsGoNowhere) {
    std::ofstream(DataDir() / "Analytics") << "in the way";
    TestSupport::LogCapture log;
    AnalyticsAppHost* host = MakeHost();
    host->LogEvent("GameLaunch", {});
    AppAnalytics::Current().WaitForCheck();
    Step(3);
    // An event that comes after the failure must not log a second error.
    host->LogEvent("Level", {});
    Step();
    EXPECT_FALSE(host->app());
    EXPECT_EQ(log.Count(Engine::LogType::Error), 1);
    EXPECT_TRUE(log.Contains("UnavailableInvalid"));
    EXPECT_TRUE(std::filesystem::is_regular_file(DataDir() / "Analytics"));
}

TEST_F(AnalyticsAppHostTest, TheStoreReviewComponentIsOneObjectKeptAcrossScenes) {
    StoreReviewMgr* mgr = StoreReviewMgr::Instance();
    ASSERT_NE(mgr, nullptr);
    EXPECT_EQ(StoreReviewMgr::Instance(), mgr);
    RT().LoadScene();
    Step();
    EXPECT_EQ(StoreReviewMgr::Instance(), mgr) << "kept alive";
    // There is no result to compare; the call only has to return.
    mgr->GoToCommnet();
}

} // namespace
