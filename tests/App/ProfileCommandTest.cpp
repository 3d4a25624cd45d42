#include "App/ProfileCommand.h"
#include "Engine/Resources/Resources.h"
#include "EngineFixture.h"
#include "TestData.h"
#include "Varkoss/Data/CarSetting.h"
#include "Varkoss/Data/GameSetting.h"
#include "Varkoss/Data/ItemSetting.h"
#include "Varkoss/Data/SkillSetting.h"
#include "Varkoss/Data/TurretSetting.h"
#include "Varkoss/Progress/ItemManager.h"
#include "Varkoss/Progress/PlayerCodec.h"
#include "Varkoss/Progress/PlayerDataManager.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

nlohmann::ordered_json ReadJson(const std::filesystem::path& path) {
    std::ifstream in(path);
    EXPECT_TRUE(in) << path;
    return nlohmann::ordered_json::parse(in);
}

// The commands as `varkoss` runs them: no runtime of the caller's, a data folder of their own,
// and empty tables in a temporary assets folder unless a test writes one.
class ProfileCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::DataFolder::Set(m_data.Path());
        Engine::PreferenceStore::CloseShared();
        Engine::Resources::SetRoot(m_assets.Path());
        std::filesystem::create_directories(m_assets.Path() / "Asset/Setting");
        std::ofstream(m_assets.Path() / "Asset/Setting/GameBaseSetting.json")
            << R"({"type": "GameBaseSetting"})";
        std::filesystem::create_directories(m_assets.Path() / "Setting");
        for (const char* table : {"CarSetting", "TurretSetting", "SkillSetting"})
            std::ofstream(m_assets.Path() / "Setting" / (std::string(table) + ".json"))
                << R"({"type": ")" << table << R"("})";
        std::ofstream(m_assets.Path() / "Setting/GameSetting.json")
            << R"({"type": "GameSetting", "initalCar": 1, "initalTurret": 1, "initalSkill": 1})";
        NewRun();
    }
    void TearDown() override {
        NewRun();
        Engine::Resources::SetRoot(VARKOSS_SOURCE_DIR "/assets");
        Engine::PreferenceStore::CloseShared();
        Engine::DataFolder::Reset();
    }
    // Each command is its own process in real use.
    static void NewRun() {
        Varkoss::PlayerDataManager::ResetInstance();
        Varkoss::ItemManager::ResetInstance();
        Varkoss::CarSetting::Unload();
        Varkoss::TurretSetting::Unload();
        Varkoss::SkillSetting::Unload();
        Varkoss::ItemSetting::Unload();
        Varkoss::GameSetting::Unload();
    }

    int Dump() {
        m_out.str("");
        m_err.str("");
        return App::RunProfileDump(m_out, m_err);
    }
    int Load(const std::filesystem::path& file) {
        m_out.str("");
        m_err.str("");
        return App::RunProfileLoad(file.string(), m_out, m_err);
    }
    std::filesystem::path WriteFile(const std::string& content) {
        const auto path = m_data.Path() / "in.json";
        std::ofstream(path) << content;
        return path;
    }
    static std::optional<std::string> SavedText() { return Engine::PreferenceStore::Shared().Find("Player"); }

    TestSupport::TempDir m_data;
    TestSupport::TempDir m_assets;
    std::ostringstream m_out;
    std::ostringstream m_err;
};

TEST_F(ProfileCommandTest, DumpOfAFirstStartPrintsTheRepairedNewProfileInTheSharedShape) {
    std::ofstream(m_assets.Path() / "Setting/CarSetting.json")
        << R"({"type": "CarSetting", "carList": [{"type": 2, "level": 1, "price": 0, "lockType": 0}]})";

    ASSERT_EQ(Dump(), 0) << m_err.str();
    auto expected = ReadJson(TestSupport::TestDataPath("profile") / "a-default.json");
    expected["ownedCarList"] = {{1, 1}, {2, 1}}; // the free car, granted by the repair
    const auto printed = nlohmann::ordered_json::parse(m_out.str());
    EXPECT_EQ(printed, expected) << m_out.str();
    EXPECT_NE(m_out.str().find("\n  \"turretsType\": [1, 0, 0, 0, 0],\n"), std::string::npos)
        << "one field per line, lists on one line";
    ASSERT_TRUE(SavedText()) << "a first start saves its new profile";
}

TEST_F(ProfileCommandTest, ALoadedFileIsSavedAndDumpedBackUnchanged) {
    for (const char* name : {"a-default.json", "b-rich.json"}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(Load(TestSupport::TestDataPath("profile") / name), 0) << m_err.str();
        EXPECT_TRUE(m_err.str().empty());
        ASSERT_EQ(Dump(), 0);
        EXPECT_EQ(nlohmann::ordered_json::parse(m_out.str()),
                  ReadJson(TestSupport::TestDataPath("profile") / name))
            << "the same run sees the new profile";
        NewRun();
        ASSERT_EQ(Dump(), 0);
        EXPECT_EQ(nlohmann::ordered_json::parse(m_out.str()),
                  ReadJson(TestSupport::TestDataPath("profile") / name))
            << "and so does the next one";
    }
}

TEST_F(ProfileCommandTest, LoadRefusesBadFilesWithOneLineAndSavesNothing) {
    ASSERT_EQ(Load(TestSupport::TestDataPath("profile") / "b-rich.json"), 0);
    const auto saved = SavedText();
    const std::pair<const char*, const char*> cases[] = {
        {"{\"gold\": ", "not valid JSON"},
        {"[1, 2]", "JSON object"},
        {R"({"bogus": 1})", "unknown field \"bogus\""},
        {R"({"gold": "many"})", "gold"},
        {R"({"gold": 4294967296})", "gold"},
        {R"({"gold": -1})", "gold: -1 is below 0"},
        {R"({"exp": -5})", "exp"},
        {R"({"level": 0})", "level"},
        {R"({"BGMVolume": 2})", "BGMVolume"},
        {R"({"turretsType": [1, -1]})", "turretsType[1]"},
        {R"({"ownedCarList": [[1, 1], [1, 2]]})", "ownedCarList[1]: kind 1 is listed twice"},
        {R"({"ownedTurretList": [[3, 0]]})", "ownedTurretList[0]"},
        {R"({"itemList": [[1, 5]]})", "itemList[0]: item 1 is a currency"},
        {R"({"itemList": [[2001, 1], [2001, 2]]})", "itemList[1]"},
        {R"({"itemList": [[2001, -1]]})", "itemList[0]"},
    };
    for (const auto& [content, message] : cases) {
        SCOPED_TRACE(content);
        EXPECT_EQ(Load(WriteFile(content)), 2);
        const std::string err = m_err.str();
        EXPECT_NE(err.find(message), std::string::npos) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_TRUE(SavedText() == saved) << "nothing saved";
    }
    EXPECT_EQ(Load(m_data.Path() / "missing.json"), 2);
    EXPECT_NE(m_err.str().find("cannot read"), std::string::npos);

    NewRun();
    ASSERT_EQ(Dump(), 0);
    EXPECT_EQ(nlohmann::ordered_json::parse(m_out.str()),
              ReadJson(TestSupport::TestDataPath("profile") / "b-rich.json"));
}

} // namespace
