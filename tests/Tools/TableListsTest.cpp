/*
 * Takes the game's setting tables through sheets and back, both with ExcelHandler directly and
 * with the export and import functions that AllTableLists offers. An import rewrites the table's
 * JSON file, so the fixture works on a copy of the Setting folder and keeps the workbooks in a
 * second temporary folder. The refusal tests compare the file's bytes and the number of files
 * before and after, to show that a failed import changes nothing; the others load the table again
 * and look at the records.
 */
#include "Tools/TableLists.h"
#include "Engine/Resources/Resources.h"
#include "EngineFixture.h"
#include "Varkoss/Data/PathSetting.h"
#include "Varkoss/Data/RecordEnumNames.h"
#include "Varkoss/Data/TurretSetting.h"
#include "XlsxParts.h"

#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sstream>

#include "Varkoss/Data/AudioSetting.h"
#include "Varkoss/Data/BuffSetting.h"
#include "Varkoss/Data/BulletSetting.h"
#include "Varkoss/Data/CarSetting.h"
#include "Varkoss/Data/EnemySetting.h"
#include "Varkoss/Data/GameItemSetting.h"
#include "Varkoss/Data/GameSetting.h"
#include "Varkoss/Data/GuideSetting.h"
#include "Varkoss/Data/ItemSetting.h"
#include "Varkoss/Data/LevelSetting.h"
#include "Varkoss/Data/LevelUpSetting.h"
#include "Varkoss/Data/ObstacleSetting.h"
#include "Varkoss/Data/PlayerLevelSetting.h"
#include "Varkoss/Data/ShootSetting.h"
#include "Varkoss/Data/SkillSetting.h"
#include "Varkoss/Data/SkinSetting.h"
#include "Varkoss/Data/TeamPosSetting.h"
#include "Varkoss/Data/VFXSetting.h"
#include "Varkoss/Data/WaveSetting.h"
#include "Varkoss/Data/WingmanSetting.h"

namespace {

using GameBase::Tool::ColumnKind;
using GameBase::Tool::ColumnKindOf;
using GameBase::Tool::ExcelHandler;
using Varkoss::Tools::FindTableList;

// Opened in binary mode so that line ends are not translated and two results can be compared byte
// for byte. A file that cannot be opened gives an empty string.
std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

/// The fields of the seven sheet kinds of a record, as JSON (floats exactly).
struct SheetFields {
    nlohmann::json& out;
    template <class F> void operator()(const char* name, F& f) {
        // The kind is known at compile time, so the assignment to JSON is not even compiled for a
        // field type that has no column. Such fields are left out because a freshly loaded list
        // holds defaults there and would differ from the table.
        constexpr ColumnKind kind = ColumnKindOf<F>();
        if constexpr (kind == ColumnKind::Enum)
            out[name] = static_cast<int>(f);
        else if constexpr (kind != ColumnKind::None)
            out[name] = f;
    }
};
// Makes one object per record, in list order, so comparing two results checks the number and order
// of the records too.
template <class R> nlohmann::json SheetJson(std::vector<R>& list) {
    nlohmann::json all = nlohmann::json::array();
    for (auto& r : list) {
        nlohmann::json one = nlohmann::json::object();
        SheetFields v{one};
        r.VisitFields(v);
        all.push_back(one);
    }
    return all;
}

class TableListsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The imports below write into this copy, which keeps the source tree's own tables
        // unchanged.
        std::filesystem::copy(std::filesystem::path(VARKOSS_SOURCE_DIR) / "assets" / "Setting",
                              m_assets.Path() / "Setting", std::filesystem::copy_options::recursive);
        Varkoss::Tools::UseAssets(m_assets.Path());
    }
    void TearDown() override {
        // m_assets is removed after the test, so the process-wide root must not go on pointing
        // there.
        Engine::Resources::SetRoot(std::filesystem::path(VARKOSS_SOURCE_DIR) / "assets");
    }
    std::filesystem::path Table(const std::string& name) const {
        return m_assets.Path() / "Setting" / (name + ".json");
    }
    std::filesystem::path Out(const std::string& name) const { return m_out.Path() / name; }
    /// The files in the copied Setting folder: an import leaves no sibling behind.
    size_t SettingFiles() const {
        return static_cast<size_t>(
            std::distance(std::filesystem::directory_iterator(m_assets.Path() / "Setting"), {}));
    }

    TestSupport::TempDir m_assets, m_out;
    TestSupport::LogCapture m_log;
};

// Every list through the record-level round trip (into a fresh list), found the same way the
// tool finds them, then through the tool's own export and import, which must give the table's
// file back byte for byte.
template <class S> struct EveryList {
    std::set<std::string>& names;
    const std::filesystem::path& dir;
    // Called once for each field of a blank S, from which it needs just the name and type; the
    // records themselves come from the loaded table. The ASSERT macros return from this call
    // alone, so after a failure the visit goes on with the next field.
    template <class F> void operator()(const char* field, F&) {
        // std::string has a value_type as well and has to be ruled out by name.
        if constexpr (requires { typename F::value_type; } && !std::is_same_v<F, std::string>) {
            using R = typename F::value_type;
            // Keeps vectors whose elements are records that can be visited; a vector of numbers,
            // for instance, is passed over.
            if constexpr (std::is_class_v<R> && requires(R & r, SheetFields & v) { r.VisitFields(v); }) {
                // Gives names such as "TurretSetting.turretList", the form that AllTableLists and
                // FindTableList use, so the two sets can be compared later.
                const std::string name = GameBase::ShortTypeName(typeid(S)) + "." + field;
                names.insert(name);
                auto table = Engine::Resources::Load<S>(S::Resource.ResPath);
                ASSERT_TRUE(table) << name;
                std::vector<R>* list = nullptr;
                // Finds the same field again in the loaded table. The type test has to be at
                // compile time, since the address of another type would not convert to `list`; the
                // name test then tells two lists of the same record type apart. `list` points into
                // `table`, which must stay alive while it is used.
                auto pick = [&]<class G>(const char* n, G& g) {
                    if constexpr (std::is_same_v<G, std::vector<R>>)
                        if (std::string_view(n) == field) list = &g;
                };
                table->VisitFields(pick);
                ASSERT_TRUE(list && !list->empty()) << name;
                const auto xlsx = dir / (name + ".xlsx");
                ASSERT_TRUE(ExcelHandler::ExportListToExcel(*list, xlsx)) << name;
                std::vector<R> fresh;
                ASSERT_TRUE(ExcelHandler::LoadExcelToList(xlsx, fresh)) << name;
                EXPECT_EQ(SheetJson(fresh), SheetJson(*list)) << name;
            }
        }
    }
};

TEST_F(TableListsTest, EveryTableListRoundTripsThroughASheet) {
    std::set<std::string> names;
    // S appears in no parameter, so it cannot be deduced and has to be passed through the explicit
    // operator() call in the fold below, which runs the listed types from left to right.
    auto each = [&]<class S>() {
        S blank;
        EveryList<S> visit{names, m_out.Path()};
        blank.VisitFields(visit);
    };
    [&]<class... S>() {
        (each.template operator()<S>(), ...);
    }.template
    operator()<Varkoss::AudioSetting, Varkoss::BuffSetting, Varkoss::BulletSetting, Varkoss::CarSetting,
               Varkoss::EnemySetting, Varkoss::GameItemSetting, Varkoss::GameSetting, Varkoss::GuideSetting,
               Varkoss::ItemSetting, Varkoss::LevelSetting, Varkoss::LevelUpSetting, Varkoss::ObstacleSetting,
               Varkoss::PathSetting, Varkoss::PlayerLevelSetting, Varkoss::ShootSetting,
               Varkoss::SkillSetting, Varkoss::SkinSetting, Varkoss::TeamPosSetting, Varkoss::TurretSetting,
               Varkoss::VFXSetting, Varkoss::WaveSetting, Varkoss::WingmanSetting>();
    std::set<std::string> tool;
    for (auto& entry : Varkoss::Tools::AllTableLists())
        tool.insert(entry.name);
    // The sets must be equal, so a list that the tool lacks fails, and so does one whose table
    // type is not named above. A new table type has to be added in both places.
    EXPECT_EQ(tool, names);
    for (const char* must : {"TurretSetting.turretList", "EnemySetting.enemyList", "WaveSetting.waveList"})
        EXPECT_TRUE(tool.count(must)) << must;

    const size_t files = SettingFiles();
    for (auto& entry : Varkoss::Tools::AllTableLists()) {
        const std::string before = ReadFile(Table(entry.table));
        // The ".tool" part keeps these workbooks from overwriting the ones that EveryList wrote to
        // the same folder under the same list name.
        const auto xlsx = Out(entry.name + ".tool.xlsx");
        ASSERT_TRUE(entry.exportList(xlsx)) << entry.name;
        auto r = entry.importList(xlsx);
        ASSERT_TRUE(r) << entry.name << ": " << r.error;
        EXPECT_EQ(ReadFile(Table(entry.table)), before) << entry.name;
    }
    EXPECT_EQ(SettingFiles(), files);
}

TEST_F(TableListsTest, ABadCellLeavesTheTableUntouched) {
    // Column D is an int column; row 7 holds text.
    std::string rows;
    auto text = [](const std::string& ref, const std::string& t) {
        return "<c r=\"" + ref + "\" t=\"inlineStr\"><is><t>" + t + "</t></is></c>";
    };
    rows += "<row r=\"1\">" + text("A1", "id") + text("B1", "type") + text("C1", "level") +
            text("D1", "maxHealth") + "</row>";
    rows += "<row r=\"2\">" + text("A2", "int") + text("B2", "int") + text("C2", "int") + text("D2", "int") +
            "</row>";
    // Rows 3 to 7 get ids 903 to 907, type 9, levels 1 to 5 and a maxHealth of 10, except for D7,
    // which holds "abc". Four good records therefore come before the bad cell.
    for (int r = 3; r <= 7; ++r)
        rows += "<row r=\"" + std::to_string(r) + "\"><c r=\"A" + std::to_string(r) + "\"><v>" +
                std::to_string(900 + r) + "</v></c><c r=\"B" + std::to_string(r) + "\"><v>9</v></c><c r=\"C" +
                std::to_string(r) + "\"><v>" + std::to_string(r - 2) + "</v></c>" +
                (r == 7 ? text("D7", "abc") : "<c r=\"D" + std::to_string(r) + "\"><v>10</v></c>") + "</row>";
    // The sheet is named "TurretList", and the expected error repeats that name in front of the
    // cell.
    ASSERT_TRUE(TestSupport::WriteZip(
        Out("bad.xlsx"), TestSupport::WorkbookParts(TestSupport::SheetXml(rows), "", "TurretList")));
    const std::string before = ReadFile(Table("TurretSetting"));
    const size_t files = SettingFiles();
    auto r = FindTableList("TurretSetting.turretList")->importList(Out("bad.xlsx"));
    EXPECT_FALSE(r);
    EXPECT_EQ(r.error, "TurretList!D7: \"abc\" is not a number");
    // Rows 3 to 6 were readable, so equal bytes show that an import is not written in part.
    EXPECT_EQ(ReadFile(Table("TurretSetting")), before);
    EXPECT_EQ(SettingFiles(), files);
}

TEST_F(TableListsTest, ATableTheLoaderWarnsAboutIsNotWritten) {
    auto table = Engine::Resources::Load<Varkoss::TurretSetting>("Setting/TurretSetting");
    ASSERT_TRUE(table);
    // A copy of the list, so the loaded table itself is not changed by the edits below.
    std::vector<Varkoss::TurretData> list = table->turretList;
    list.push_back(list.front()); // the same kind and level twice
    // The added record gets an id of its own, so that the clash lies in kind and level and not in
    // a shared id.
    list.back().id = 999;
    ASSERT_TRUE(ExcelHandler::ExportListToExcel(list, Out("dup.xlsx")));
    const std::string before = ReadFile(Table("TurretSetting"));
    const size_t files = SettingFiles();
    auto r = FindTableList("TurretSetting.turretList")->importList(Out("dup.xlsx"));
    EXPECT_FALSE(r);
    // The text means "duplicate kind and level": the import fails with the table's own complaint
    // as its error, although the sheet itself can be read.
    EXPECT_NE(r.error.find("重复的种类和等级"), std::string::npos) << r.error;
    EXPECT_EQ(ReadFile(Table("TurretSetting")), before);
    EXPECT_EQ(SettingFiles(), files);
}

// Fields a sheet cannot hold come from the table's record of the same id; a new id gets defaults.
TEST_F(TableListsTest, FieldsWithoutAColumnAreKeptById) {
    auto table = Engine::Resources::Load<Varkoss::PathSetting>("Setting/PathSetting");
    ASSERT_TRUE(table && !table->pathList.empty());
    // Two records matter here: the first is changed in `factor`, which has a column, and the added
    // one has a new id and a curve, which has none.
    std::vector<Varkoss::PathData> list = table->pathList;
    ASSERT_FALSE(list[0].curve.keys.empty());
    list[0].factor = 42.5f;
    Varkoss::PathData added;
    added.id = 4242;
    added.factor = 1.5f;
    added.curve = list[0].curve; // cannot travel through the sheet
    list.push_back(added);
    ASSERT_TRUE(ExcelHandler::ExportListToExcel(list, Out("path.xlsx")));
    auto r = FindTableList("PathSetting.pathList")->importList(Out("path.xlsx"));
    ASSERT_TRUE(r) << r.error;
    auto back = Engine::Resources::Load<Varkoss::PathSetting>("Setting/PathSetting");
    ASSERT_TRUE(back);
    ASSERT_EQ(back->pathList.size(), list.size());
    EXPECT_EQ(back->pathList[0].factor, 42.5f);
    // The curves are compared in written form, against the table that was loaded before the
    // import. The sheet carried no curve, so a match means that it was kept from the record with
    // the same id.
    Engine::JsonWriteContext ctx;
    EXPECT_EQ(Engine::WriteFields(back->pathList[0].curve, ctx),
              Engine::WriteFields(table->pathList[0].curve, ctx));
    EXPECT_EQ(back->pathList.back().id, 4242);
    // The added record had a curve when it was exported, but no record with id 4242 was there to
    // supply one on import, so the default, without keys, is what remains.
    EXPECT_TRUE(back->pathList.back().curve.keys.empty());
}

// A workbook saved by another program (openpyxl): made once from an export of the turret list,
// with a value, an enum, a text changed, an unknown column added and a row with a new id.
TEST_F(TableListsTest, AWorkbookSavedByAnotherProgramImports) {
    // The workbook is read straight from the source tree, while the import writes to the copied
    // table.
    const auto fixture = std::filesystem::path(VARKOSS_SOURCE_DIR) / "tests/Tools/data/turrets-openpyxl.xlsx";
    auto r = FindTableList("TurretSetting.turretList")->importList(fixture);
    ASSERT_TRUE(r) << r.error;
    auto table = Engine::Resources::Load<Varkoss::TurretSetting>("Setting/TurretSetting");
    ASSERT_TRUE(table);
    // Record 101 was in the table already and carries the edited cells; 199 below is the row added
    // in the workbook.
    const Varkoss::TurretData* first = table->GetDataByID(101);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->maxHealth, 999);
    EXPECT_EQ(first->lockType, Varkoss::TurretLockType::PlayerLevel);
    EXPECT_EQ(first->nickName, "改过的机枪塔");
    EXPECT_FLOAT_EQ(first->atkSpeed, 2.5f);
    const Varkoss::TurretData* added = table->GetDataByID(199);
    ASSERT_TRUE(added);
    EXPECT_EQ(added->type, 9);
    EXPECT_EQ(added->level, 1);
    EXPECT_EQ(added->maxHealth, 77);
    // The capture has been running since the fixture was built, so this covers both the import,
    // unknown column included, and the loading of the table afterwards.
    EXPECT_EQ(m_log.Count(Engine::LogType::Warning), 0);
}

} // namespace
