/*
 * Runs the start-up settings check on a private copy of the shipped tables and map templates,
 * damages one file or field at a time and matches the text that comes back. An empty string from
 * App::CheckSettings means the settings can be used; otherwise the text says what is wrong and
 * where. The resource root is shared state, so SetUp points it at the copy and TearDown points it
 * back at the shipped assets. Inside the loops a damaged table gets its original text back before
 * the next one is touched, which ties each message to a single fault.
 */
#include "App/SettingsCheck.h"
#include "Engine/Resources/Resources.h"
#include "EngineFixture.h"

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <tuple>

namespace {

namespace fs = std::filesystem;

// The shipped settings and map templates in a folder of the test's own, to break one at a time.
class SettingsCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        const fs::path shipped = VARKOSS_SOURCE_DIR "/assets";
        for (const char* folder : {"Setting", "Settings", "Asset/Setting", "Prefab/Level"}) {
            // fs::copy creates only the last folder of its target, so the parents of nested ones
            // such as Asset/Setting have to exist first.
            fs::create_directories(m_assets.Path() / folder);
            fs::copy(shipped / folder, m_assets.Path() / folder, fs::copy_options::recursive);
        }
        Engine::Resources::SetRoot(m_assets.Path());
    }
    // TearDown runs before the fixture's members are destroyed, so the root has left the copy by
    // the time m_assets goes.
    void TearDown() override { Engine::Resources::SetRoot(VARKOSS_SOURCE_DIR "/assets"); }

    // Tables are named without extension, the form the messages use: "Setting/WaveSetting" becomes
    // Setting/WaveSetting.json under the copy.
    fs::path File(const std::string& path) const { return m_assets.Path() / (path + ".json"); }
    void Write(const std::string& path, const std::string& content) const {
        // The unnamed stream closes at the end of the statement, so the content is on disk before
        // the next check. Opening it replaces the old content, or creates the file again if a case
        // removed it.
        std::ofstream(File(path)) << content;
    }
    std::string Read(const std::string& path) const {
        // A file that cannot be opened reads as an empty string, not as an error.
        std::ifstream in(File(path));
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Changes one field of a table's JSON.
    void Patch(const std::string& path, const std::function<void(nlohmann::ordered_json&)>& change) const {
        // ordered_json keeps the keys in file order, so the rewritten table differs from the
        // original only in the changed field and in white space.
        auto json = nlohmann::ordered_json::parse(Read(path));
        change(json);
        Write(path, json.dump());
    }

    TestSupport::TempDir m_assets;
};

TEST_F(SettingsCheckTest, TheShippedSettingsRun) {
    EXPECT_EQ(App::CheckSettings(), "");
}

TEST_F(SettingsCheckTest, AMissingOrBrokenNeededTableIsOneLineNamingTheFileAndField) {
    const char* needed[] = {"Setting/GameSetting",   "Setting/CarSetting",   "Setting/TurretSetting",
                            "Setting/LevelSetting",  "Setting/WaveSetting",  "Setting/EnemySetting",
                            "Setting/BulletSetting", "Setting/ShootSetting", "Setting/PlayerLevelSetting",
                            "Setting/Layers"};
    for (const char* path : needed) {
        const std::string original = Read(path);
        // "missing" and "empty" carry the same content; the name decides whether the file is
        // removed or written. "truncated" keeps the first half, which leaves the outer JSON
        // bracket open. "random" gives its length of 9 bytes explicitly.
        const std::pair<const char*, std::string> breaks[] = {
            {"missing", ""},
            {"empty", ""},
            {"truncated", original.substr(0, original.size() / 2)},
            {"random", std::string("\x8f\x01{\xff\"type", 9)},
        };
        for (const auto& [how, content] : breaks) {
            SCOPED_TRACE(std::string(path) + " " + how);
            if (std::string(how) == "missing")
                fs::remove(File(path));
            else
                Write(path, content);
            TestSupport::LogCapture log;
            const std::string error = App::CheckSettings();
            // rfind with position 0 can match only at the start, so this asks for the path as a
            // prefix; finding it later in the text would not do.
            EXPECT_EQ(error.rfind(path, 0), 0u) << error;
            EXPECT_EQ(error.find('\n'), std::string::npos) << error;
            if (std::string(how) == "missing") {
                EXPECT_NE(error.find("missing (no file"), std::string::npos) << error;
            }
        }
        // One restore after the four breaks is enough, since each break replaces the whole file.
        Write(path, original);
    }
    const std::string game = Read("Setting/GameSetting");
    // The field stays present but has the wrong type, which must be reported by field name and not
    // as a broken file.
    Patch("Setting/GameSetting", [](auto& j) { j["initalCar"] = "one"; });
    EXPECT_NE(App::CheckSettings().find("Setting/GameSetting: field 'initalCar'"), std::string::npos)
        << App::CheckSettings();
    // With GameSetting whole again, the WaveSetting file removed below is the only fault left to
    // report.
    Write("Setting/GameSetting", game);
    std::ostringstream err;
    fs::remove(File("Setting/WaveSetting"));
    EXPECT_FALSE(App::SettingsUsable(err));
    EXPECT_EQ(err.str().rfind("varkoss: cannot start: Setting/WaveSetting: missing", 0), 0u) << err.str();
}

TEST_F(SettingsCheckTest, BrokenReferencesBetweenNeededTablesAreNamed) {
    // Each row holds a table, an edit that leaves valid JSON but points at something that does not
    // exist or empties a needed list, and a part of the expected message. Indexes in the messages
    // count from 0: the edit to levelList[1] is reported as levelList[1].waves.
    const std::tuple<const char*, std::function<void(nlohmann::ordered_json&)>, const char*> cases[] = {
        {"Setting/GameSetting", [](auto& j) { j["initalCar"] = 99; },
         "Setting/GameSetting: field 'initalCar': car 99 has no level 1"},
        {"Setting/GameSetting", [](auto& j) { j["initalTurret"] = 99; }, "field 'initalTurret'"},
        {"Setting/LevelSetting", [](auto& j) { j["levelList"][1]["waves"] = "21|999"; },
         "Setting/LevelSetting: field 'levelList[1].waves': wave 999 is not in Setting/WaveSetting"},
        {"Setting/LevelSetting", [](auto& j) { j["levelList"][0]["waves"] = ""; }, "level 1 has no waves"},
        {"Setting/LevelSetting", [](auto& j) { j["levelList"][0]["mapID"] = 99; },
         "field 'levelList[0].mapID': no map template Prefab/Level/Map99"},
        {"Setting/WaveSetting",
         [](auto& j) {
             // The id is appended after a "|", so the ids already in the list still resolve and
             // 424242 is the one that fails. The template keyword is needed because the type of j
             // is deduced.
             j["waveList"][0]["enemy"] = j["waveList"][0]["enemy"].template get<std::string>() + "|424242";
         },
         "Setting/WaveSetting: field 'waveList[0].enemy': enemy 424242 is not in Setting/EnemySetting"},
        {"Setting/Layers", [](auto& j) { j["layers"].erase("12"); },
         "Setting/Layers: field 'layers': no layer named"},
        {"Setting/CarSetting", [](auto& j) { j["carList"] = nlohmann::ordered_json::array(); },
         "Setting/CarSetting: field 'carList': no rows"},
    };
    for (const auto& [path, change, message] : cases) {
        SCOPED_TRACE(message);
        const std::string original = Read(path);
        Patch(path, change);
        // The second call runs only to print a failure, and sees the same files because the
        // restore comes after it.
        EXPECT_NE(App::CheckSettings().find(message), std::string::npos) << App::CheckSettings();
        Write(path, original);
    }
    // All tables are restored here, so this covers the other side of the reference: the level row
    // is intact and its map file is gone.
    fs::remove(File("Prefab/Level/Map2"));
    EXPECT_NE(App::CheckSettings().find("no map template Prefab/Level/Map2"), std::string::npos);
}

TEST_F(SettingsCheckTest, OtherSettingsFallBackAndAMissingAssetsFolderIsNamed) {
    // A lone "{" is broken JSON, so these tables are present but unreadable, and the check must
    // still return an empty string.
    for (const char* path : {"Setting/AudioSetting", "Setting/VFXSetting", "Setting/SkillSetting",
                             "Setting/PathSetting", "Asset/Setting/GameBaseSetting", "Settings/SkinSetting"})
        Write(path, "{");
    TestSupport::LogCapture log;
    EXPECT_EQ(App::CheckSettings(), "") << "a battle runs without them";

    Engine::Resources::SetRoot(m_assets.Path() / "nowhere");
    EXPECT_NE(App::CheckSettings().find("no assets folder at"), std::string::npos);
}

} // namespace
