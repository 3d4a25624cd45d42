/*
 * Checks the setting tables from JSON file to look-up. Each test writes the files it needs into a
 * temporary assets folder, loads a table through its static Asset() and then asks it for records
 * by id, by kind and level, or by position. A loaded table stays loaded until Unload, so the
 * fixture unloads the tables before and after each test; otherwise one test would see another's
 * rows. Faulty input is checked through both the returned value and the captured log.
 */
#include "Engine/Resources/Resources.h"
#include "EngineFixture.h"
#include "GameBase/GameBaseTypes.h"
#include "Varkoss/Data/CarSetting.h"
#include "Varkoss/Data/DataTypes.h"
#include "Varkoss/Data/GuideSetting.h"
#include "Varkoss/Data/LevelUpSetting.h"
#include "Varkoss/Data/SkillSetting.h"
#include "Varkoss/Data/TurretSetting.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>

using namespace Varkoss;

namespace {

/// Tables read from a small assets folder of the test's own.
class SettingTablesTest : public TestSupport::EngineTest {
protected:
    // The record and table types are registered and the root moved to the temporary folder before
    // a test first calls Asset(). The folders have to exist before the streams write into them, as
    // an ofstream creates no directories.
    void SetUp() override {
        EngineTest::SetUp();
        GameBase::RegisterGameBaseTypes();
        RegisterDataTypes();
        m_assets = std::make_unique<TestSupport::TempDir>();
        std::filesystem::create_directories(m_assets->Path() / "Setting");
        std::filesystem::create_directories(m_assets->Path() / "Asset/Setting");
        std::ofstream(m_assets->Path() / "Asset/Setting/GameBaseSetting.json")
            << R"({"type": "GameBaseSetting"})";
        Engine::Resources::SetRoot(m_assets->Path());
        UnloadAll();
    }
    // Tables go first, then the root is pointed back at the folder named by VARKOSS_ASSETS if that
    // is set, and only then is the temporary folder released.
    void TearDown() override {
        UnloadAll();
        if (const char* real = std::getenv("VARKOSS_ASSETS")) Engine::Resources::SetRoot(real);
        m_assets.reset();
        EngineTest::TearDown();
    }
    // A table type used by a new test has to be added here, or its rows stay loaded for the tests
    // that follow.
    static void UnloadAll() {
        CarSetting::Unload();
        TurretSetting::Unload();
        SkillSetting::Unload();
        LevelUpSetting::Unload();
        GuideSetting::Unload();
    }
    // The name comes without its extension. The stream is a temporary, closed at the end of the
    // statement, so the file is complete before a test loads it; writing the same name again
    // replaces the content.
    void WriteAsset(const std::string& name, const std::string& json) {
        std::ofstream(m_assets->Path() / "Setting" / (name + ".json")) << json;
    }
    std::unique_ptr<TestSupport::TempDir> m_assets;
};

// Builds comma-joined rows for levels 1 to levels without the enclosing brackets, so that more
// rows can be appended. TurretRows(1, 5, 100) gives ids 101 to 105 with health 100 to 500.
std::string TurretRows(int type, int levels, int firstId) {
    std::string rows;
    for (int lv = 1; lv <= levels; ++lv) {
        if (!rows.empty()) rows += ",";
        rows += R"({"id": )" + std::to_string(firstId + lv) + R"(, "type": )" + std::to_string(type) +
                R"(, "level": )" + std::to_string(lv) + R"(, "maxHealth": )" + std::to_string(100 * lv) + "}";
    }
    return rows;
}

} // namespace

TEST_F(SettingTablesTest, TwoLevelLookUpsByKindAndLevel) {
    // Kind 2 listed out of level order and interleaved with kind 1: the index does not care.
    WriteAsset("TurretSetting",
               R"({"type": "TurretSetting", "turretList": [)" + TurretRows(1, 5, 100) +
                   R"(, {"id": 203, "type": 2, "level": 3}, {"id": 201, "type": 2, "level": 1},
                                         {"id": 202, "type": 2, "level": 2}]})");
    auto table = TurretSetting::Asset();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->GetMaxLevel(1), 5);
    EXPECT_EQ(table->GetMaxLevel(2), 3);
    // An unknown kind has top level 0, while its record look-ups give null.
    EXPECT_EQ(table->GetMaxLevel(9), 0);
    ASSERT_NE(table->GetTurretByTypeAndLevel(1, 5), nullptr);
    EXPECT_EQ(table->GetTurretByTypeAndLevel(1, 5)->maxHealth, 500);
    EXPECT_EQ(table->GetTurretByTypeAndLevel(1, 6), nullptr);
    // Levels count from 1, so 0 is as absent as 6.
    EXPECT_EQ(table->GetTurretByTypeAndLevel(1, 0), nullptr);
    EXPECT_EQ(table->GetTurretByTypeAndLevel(9, 1), nullptr);
    EXPECT_EQ(table->GetTurretByTypeAndLevel(2, 3)->id, 203);
    ASSERT_NE(table->GetTurretsByType(2), nullptr);
    EXPECT_EQ(table->GetTurretsByType(2)->size(), 3u);
    EXPECT_EQ(table->GetTurretsByType(3), nullptr);
    EXPECT_EQ(table->GetDataByID(202)->level, 2);
    EXPECT_EQ(table->GetDataByID(999), nullptr);
    // Look-ups point into the table itself, so the same record comes back every time.
    EXPECT_EQ(table->GetTurretByTypeAndLevel(2, 2), table->GetDataByID(202));
}

TEST_F(SettingTablesTest, DuplicateKindAndLevelKeepsTheFirstAndIsReported) {
    WriteAsset("SkillSetting", R"({"type": "SkillSetting", "skillList": [
        {"id": 101, "type": 1, "level": 1, "customData": "Shield:80"},
        {"id": 199, "type": 1, "level": 1, "customData": "Shield:1"}]})");
    // Capturing starts before the load, so the warning counts whether it is raised while loading
    // or at a look-up.
    TestSupport::LogCapture log;
    auto table = SkillSetting::Asset();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->GetSkillByTypeAndLevel(1, 1)->id, 101);
    EXPECT_EQ(table->GetMaxLevel(1), 1);
    EXPECT_EQ(log.Count(Engine::LogType::Warning), 1);
}

TEST_F(SettingTablesTest, AssetLoadsAndBuildsItsMapsOnce) {
    WriteAsset("CarSetting", R"({"type": "CarSetting", "carList": [{"id": 101, "type": 1, "level": 1}]})");
    auto first = CarSetting::Asset();
    ASSERT_NE(first, nullptr);
    // A bare pointer into the table; holding first keeps the record alive for the comparison
    // below.
    const CarData* record = first->GetCarByTypeAndLevel(1, 1);
    // A changed file is not read again: the loaded table (and its maps) stay.
    WriteAsset("CarSetting", R"({"type": "CarSetting", "carList": []})");
    auto second = CarSetting::Asset();
    EXPECT_EQ(first, second);
    EXPECT_EQ(second->GetCarByTypeAndLevel(1, 1), record);
    EXPECT_EQ(second->GetMaxLevel(1), 1);
}

TEST_F(SettingTablesTest, MissingTableIsReportedAndYieldsNone) {
    TestSupport::LogCapture log;
    // A missing file gives null, not an empty table, so callers can tell the two apart.
    EXPECT_EQ(CarSetting::Asset(), nullptr);
    EXPECT_TRUE(log.Contains("找不到需要读取的资源:Setting/CarSetting"));
}

TEST_F(SettingTablesTest, LevelCostBeyondTheTableIsTheLastCost) {
    std::string rows;
    // Level lv costs lv * 10, so the last row, level 10, costs 100.
    for (int lv = 1; lv <= 10; ++lv)
        rows += (lv > 1 ? "," : "") + std::string(R"({"id": )") + std::to_string(lv) + R"(, "level": )" +
                std::to_string(lv) + R"(, "cost": )" + std::to_string(lv * 10) + "}";
    WriteAsset("LevelUpSetting", R"({"type": "LevelUpSetting", "dataList": [)" + rows + "]}");
    auto table = LevelUpSetting::Asset();
    ASSERT_NE(table, nullptr);
    struct Case {
        int level, cost;
    };
    // Level 7 is found and costs 70; levels 11, 12 and 1000 all fall back to the 100 of level 10.
    for (Case c : {Case{1, 10}, Case{7, 70}, Case{10, 100}, Case{11, 100}, Case{12, 100}, Case{1000, 100}})
        EXPECT_EQ(table->GetLevelCost(c.level), c.cost) << "level " << c.level;
    EXPECT_EQ(table->GetLevel(3)->cost, 30);
    // Unlike GetLevelCost, GetLevel does not fall back to the last row.
    EXPECT_EQ(table->GetLevel(11), nullptr);
}

TEST_F(SettingTablesTest, LevelCostGapIsReportedAndNeverFree) {
    WriteAsset("LevelUpSetting", R"({"type": "LevelUpSetting", "dataList": [
        {"id": 1, "level": 1, "cost": 20}, {"id": 2, "level": 3, "cost": 45}, {"id": 3, "level": 4, "cost": 60}]})");
    auto table = LevelUpSetting::Asset();
    ASSERT_NE(table, nullptr);
    TestSupport::LogCapture log;
    // Levels 2 and 0 have no row. Each call logs one error and returns 60, the cost of the last
    // row, level 4.
    EXPECT_EQ(table->GetLevelCost(2), 60);
    EXPECT_EQ(table->GetLevelCost(0), 60);
    EXPECT_EQ(log.Count(Engine::LogType::Error), 2);
    EXPECT_EQ(table->GetLevelCost(3), 45);

    // With no rows there is no last cost to fall back to, so the result is 0.
    LevelUpSetting empty;
    EXPECT_EQ(empty.GetLevelCost(1), 0);
}

TEST_F(SettingTablesTest, PositionalLookUpsStayInsideTheList) {
    WriteAsset("GuideSetting", R"({"type": "GuideSetting", "guideList": [
        {"id": 1, "type": 1, "desc": "a"}, {"id": 2, "type": 3, "customData": "TurretType:1|Wave:0"}]})");
    auto table = GuideSetting::Asset();
    ASSERT_NE(table, nullptr);
    // GetData takes a position, not an id: in this list of two, position 1 is the record with id
    // 2.
    EXPECT_EQ(table->GetData(-1), nullptr);
    EXPECT_EQ(table->GetData(2), nullptr);
    ASSERT_NE(table->GetData(1), nullptr);
    EXPECT_EQ(table->GetData(1)->GetInt("TurretType"), 1);
}

TEST_F(SettingTablesTest, BadFieldIsReportedWithItsPath) {
    WriteAsset("CarSetting", R"({"type": "CarSetting", "carList": [{"id": 101, "type": "one"}]})");
    TestSupport::LogCapture log;
    // One unreadable field makes the whole load fail; the log names the row, counted from 0, and
    // the field.
    EXPECT_EQ(CarSetting::Asset(), nullptr);
    EXPECT_TRUE(log.Contains("carList[0].type"));
}
