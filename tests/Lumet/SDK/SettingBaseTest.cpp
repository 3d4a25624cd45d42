/*
 * Checks which folder a setting asset is taken from, and what its values do to the SDK's log lines
 * and the store URL. The tests write small JSON assets below a temporary root and use the folder
 * path itself as a field's value, so a loaded object tells where it came from. Loaded settings
 * outlive a change of their files, so a test that rewrites an asset it has already loaded unloads
 * it, reloads it or restarts the runtime before it looks again.
 */
#include "Lumet/SDK/SDKDebug.h"
#include "Lumet/SDK/SDKSetting.h"
#include "Lumet/SDK/SDKTypes.h"

#include "Engine/Resources/Resources.h"
#include "EngineFixture.h"

#include <fstream>
#include <gtest/gtest.h>

using namespace Lumet::SDK;

namespace {

class SettingBaseTest : public TestSupport::EngineTest {
protected:
    // The root moves to a new, empty folder, so no setting exists until a test writes one and a
    // look-up can come out empty.
    void SetUp() override {
        EngineTest::SetUp();
        RegisterSDKTypes();
        Engine::Resources::SetRoot(m_assets.Path());
    }
    // The resource root is shared by the whole process, so it goes back to the source tree's
    // assets; m_assets is removed right after this, and a later test would otherwise look in a
    // folder that is gone.
    void TearDown() override {
        Engine::Resources::SetRoot(VARKOSS_SOURCE_DIR "/assets");
        EngineTest::TearDown();
    }
    // `resPath` is relative to the root and has no extension: "Setting/SDKSetting" ends up as
    // Setting/SDKSetting.json. The parent folder is made first because ofstream does not create
    // folders, and the temporary stream closes at the end of its statement, so the text is written
    // before the next look-up.
    void Put(const std::string& resPath, const std::string& json) {
        const auto file = m_assets.Path() / (resPath + ".json");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << json;
    }
    // `folder` needs its trailing slash, since it is joined to the file name as it is; it also
    // becomes PackageName, which the tests read back.
    void PutSdk(const std::string& folder, bool debugMode) {
        Put(folder + "SDKSetting", std::string(R"({"type": "SDKSetting", "PackageName": ")") + folder +
                                       R"(", "DebugMode": )" + (debugMode ? "true" : "false") + "}");
    }
    void PutShare(const std::string& folder) {
        Put(folder + "ShareSetting", R"({"type": "ShareSetting", "ShareTitle": ")" + folder + R"("})");
    }
    TestSupport::TempDir m_assets;
};

TEST_F(SettingBaseTest, DebugFirstOnlyWhenDebugModeThenAndroidThenTheRoot) {
    struct Case {
        const char* name;
        bool debugMode;
        std::vector<std::string> shareIn; // folders holding a ShareSetting
        std::string expected;             // "" for none
    };
    const std::vector<Case> cases = {
        {"debug mode takes the debug one",
         true,
         {"Setting/Debug/", "Setting/Android/", "Setting/"},
         "Setting/Debug/"},
        {"no debug mode skips it",
         false,
         {"Setting/Debug/", "Setting/Android/", "Setting/"},
         "Setting/Android/"},
        {"debug mode without one: android", true, {"Setting/Android/", "Setting/"}, "Setting/Android/"},
        {"the root last", false, {"Setting/Debug/", "Setting/"}, "Setting/"},
        {"none anywhere", true, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one root, so a ShareSetting left by the case before could be found here
        // and hide a wrong choice.
        std::filesystem::remove_all(m_assets.Path() / "Setting");
        PutSdk("Setting/", c.debugMode);
        for (const auto& folder : c.shareIn)
            PutShare(folder);
        // The SDK settings go first because their DebugMode steers the search for the
        // ShareSetting. With the first case's object still loaded, the second would look with
        // debug mode on and take Setting/Debug/ instead of Setting/Android/.
        SDKSetting::Unload();
        ShareSetting::Reload();
        auto share = ShareSetting::Ins();
        if (c.expected.empty()) {
            EXPECT_FALSE(share);
            EXPECT_FALSE(ShareSetting::Instance());
        } else {
            ASSERT_TRUE(share);
            EXPECT_EQ(share->ShareTitle, c.expected);
            EXPECT_EQ(ShareSetting::Instance(), share);
        }
    }
}

TEST_F(SettingBaseTest, TheSdkSettingsThemselvesNeverComeFromTheDebugFolder) {
    PutSdk("Setting/Debug/", true);
    PutSdk("Setting/", true);
    auto sdk = SDKSetting::Ins();
    ASSERT_TRUE(sdk);
    EXPECT_EQ(sdk->PackageName, "Setting/") << "a debug SDKSetting cannot switch itself on";
    // Now all three folders hold an SDKSetting, and after the reload the Android one wins over the
    // root's.
    PutSdk("Setting/Android/", false);
    SDKSetting::Reload();
    ASSERT_TRUE(SDKSetting::Ins());
    EXPECT_EQ(SDKSetting::Ins()->PackageName, "Setting/Android/");
}

TEST_F(SettingBaseTest, SdkLogLinesFollowDebugLogAndAMissingAssetBreaksNothing) {
    TestSupport::LogCapture log;
    Put("Setting/SDKSetting", R"({"type": "SDKSetting", "DebugLog": false})");
    SDKDebug::Log("quiet");
    SDKDebug::Error("quiet either");
    EXPECT_TRUE(log.Lines().empty());

    RestartRuntime(); // ShowLog is read once a run
    std::filesystem::remove_all(m_assets.Path() / "Setting");
    EXPECT_FALSE(SDKSetting::Ins());
    SDKDebug::Warning("Store", "shown");
    // The capture has been running since before the restart and was empty until then, so a size of
    // 1 also means that the failed look-up of the missing asset logged nothing itself.
    ASSERT_EQ(log.Lines().size(), 1u) << "without the asset the field's default (show) stands";
    EXPECT_EQ(log.Lines()[0].text, "<color=yellow>[Store]</color>\tshown");
}

// The package name is percent-encoded: in "a b&c" the space becomes %20 and the ampersand %26,
// which keeps the ampersand from starting another query key.
TEST(SDKSettingTest, AppMarketUrlCarriesThePackageAsTheIdKey) {
    SDKSetting setting;
    setting.PackageName = "com.lumet.varkoss";
    EXPECT_EQ(setting.AppMarketUrl(), "market://details?id=com.lumet.varkoss");
    setting.PackageName = "a b&c";
    EXPECT_EQ(setting.AppMarketUrl(), "market://details?id=a%20b%26c");
}

} // namespace
