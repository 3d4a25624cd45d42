/*
 * Runs the sim command in-process and checks its exit code and the single JSON line it writes.
 * SimLine fills in the options, runs one battle and returns the parsed line, so tests can compare
 * whole results. Each test points the assets at the source tree and gives the run a temporary
 * folder, which keeps profiles from leaking between runs. The skill test first prepares a profile
 * with the dump and load commands, then plays a battle on it.
 */
#include "App/SimCommand.h"
#include "App/ProfileCommand.h"
#include "Engine/Platform/DataFolder.h"
#include "Engine/Platform/PreferenceStore.h"
#include "Engine/Resources/Resources.h"
#include "EngineFixture.h"

#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>

namespace {

/// The JSON line of `varkoss sim --level L --seed S`, without its wall time.
nlohmann::json SimLine(TestSupport::TempDir& data, int level = 1, uint64_t seed = 7) {
    App::Options options;
    options.command = App::Options::Command::Sim;
    options.level = level;
    options.seed = seed;
    options.dataDir = data.Path().string();
    std::ostringstream out;
    EXPECT_EQ(App::RunSim(options, out), 0);
    // Parses the complete output, so stray text around the JSON would throw here.
    nlohmann::json line = nlohmann::json::parse(out.str());
    // Real running time differs between two runs of the same battle and would break a comparison
    // of the whole line.
    line.erase("wallSeconds");
    return line;
}

TEST(SimCommandTest, LevelOneSeedSevenEndsInTimeAndRepeats) {
    Engine::Resources::SetRoot(VARKOSS_SOURCE_DIR "/assets");
    // Separate folders give both runs a fresh profile; sharing one would let the second start from
    // the progress of the first.
    TestSupport::TempDir first, second;
    const nlohmann::json a = SimLine(first);
    std::printf("%s\n", a.dump().c_str());
    EXPECT_TRUE(a["result"] == "win" || a["result"] == "lose");
    // The battle has to finish within 1200 s of battle time.
    EXPECT_LE(a["battleSeconds"].get<double>(), 20.0 * 60.0);
    EXPECT_GT(a["kills"].get<int>(), 0);
    EXPECT_GT(a["gold"].get<int>(), 0);
    EXPECT_EQ(a["level"], 1);
    EXPECT_EQ(a["seed"], 7);
    EXPECT_TRUE(a["skillCasts"].is_object());
    // Another battle in between, on its own profile: whatever it leaves behind (profile, tables,
    // clocks, the campaign mode) goes with its runtime.
    TestSupport::TempDir other;
    const nlohmann::json between = SimLine(other, 2, 3);
    EXPECT_EQ(between["level"], 2);
    const nlohmann::json b = SimLine(second);
    EXPECT_EQ(a, b) << "the same seed plays the same battle in the next runtime";
}

// The autopilot casts each equipped skill when it helps, and the line counts the casts by type.
TEST(SimCommandTest, EquippedSkillsAreCastAndCounted) {
    Engine::Resources::SetRoot(VARKOSS_SOURCE_DIR "/assets");
    TestSupport::TempDir data;
    Engine::DataFolder::Set(data.Path());
    // Closing the shared store after the folder changes makes the next use open the one in this
    // folder.
    Engine::PreferenceStore::CloseShared();
    std::ostringstream out, err;
    // Starts from a dumped profile, so the edits below touch three fields and the rest stays
    // valid.
    ASSERT_EQ(App::RunProfileDump(out, err), 0) << err.str();
    nlohmann::json profile = nlohmann::json::parse(out.str());
    profile["ownedSkillList"] = nlohmann::json::array();
    for (int type = 1; type <= 7; ++type)
        profile["ownedSkillList"].push_back({type, 1});
    // Seven types are owned but three are equipped, so the final count of 3 also shows that owned
    // skills left out of the slots are not cast.
    profile["skillsType"] = {4, 5, 6};
    profile["maxSkillSlot"] = 3;
    const auto file = data.Path() / "profile.json";
    std::ofstream(file) << profile.dump();
    ASSERT_EQ(App::RunProfileLoad(file.string(), out, err), 0) << err.str();
    // The store is closed before the folder is reset, and SimLine then reopens the saved profile
    // through its own dataDir.
    Engine::PreferenceStore::CloseShared();
    Engine::DataFolder::Reset();

    // Level 2: long and crowded enough that each skill is worth casting whatever the seed.
    const nlohmann::json line = SimLine(data, 2, 3);
    std::printf("%s\n", line.dump().c_str());
    ASSERT_TRUE(line["skillCasts"].is_object());
    for (const char* type : {"4", "5", "6"})
        EXPECT_GT(line["skillCasts"].value(type, 0), 0) << "type " << type;
    EXPECT_EQ(line["skillCasts"].size(), 3u);
}

} // namespace

namespace {

TEST(SimCommandTest, ScreenshotOfASimBattleIsAPng) {
    Engine::Resources::SetRoot(VARKOSS_SOURCE_DIR "/assets");
    TestSupport::TempDir data, out;
    App::Options options;
    options.command = App::Options::Command::Sim;
    options.level = 1;
    options.seed = 3;
    options.dataDir = data.Path().string();
    options.screenshot = (out.Path() / "battle.png").string();
    options.frames = 20;
    std::ostringstream line;
    ASSERT_EQ(App::RunSim(options, line), 0);
    const nlohmann::json json = nlohmann::json::parse(line.str());
    EXPECT_EQ(json["screenshot"], *options.screenshot);
    EXPECT_EQ(json["frames"], 20);
    std::ifstream png(*options.screenshot, std::ios::binary);
    char magic[8] = {};
    // A PNG file starts with a non-ASCII byte followed by the letters PNG, hence the comparison
    // from index 1.
    png.read(magic, sizeof magic);
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
}

TEST(SimCommandTest, UnknownLevelIsAnError) {
    Engine::Resources::SetRoot(VARKOSS_SOURCE_DIR "/assets");
    TestSupport::TempDir data;
    App::Options options;
    options.command = App::Options::Command::Sim;
    options.level = 999;
    options.seed = 1;
    options.dataDir = data.Path().string();
    std::ostringstream out;
    // An unknown level has its own exit code and leaves the output empty, so a caller that parses
    // the output gets no half result.
    EXPECT_EQ(App::RunSim(options, out), 2);
    EXPECT_TRUE(out.str().empty());
}

TEST(SimCommandTest, WithoutADataFolderTheProfileIsATemporaryOne) {
    Engine::Resources::SetRoot(VARKOSS_SOURCE_DIR "/assets");
    TestSupport::TempDir home;
    // The data folder points at home while options.dataDir stays unset, so a run that fell back to
    // the player's folder would create prefs.db there.
    Engine::DataFolder::Set(home.Path());
    App::Options options;
    options.command = App::Options::Command::Sim;
    options.level = 1;
    options.seed = 7;
    std::ostringstream out;
    ASSERT_EQ(App::RunSim(options, out), 0);
    EXPECT_FALSE(std::filesystem::exists(home.Path() / "prefs.db")) << "the player's own save is not touched";
    // Closed before the folder setting is reset and before home is deleted at the end of the test.
    Engine::PreferenceStore::CloseShared();
    Engine::DataFolder::Reset();
}

} // namespace
