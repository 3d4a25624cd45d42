/*
 * Runs the profile dump and load commands inside the test process and checks their exit codes,
 * their output and what ends up in the preference store. The fixture gives each test its own data
 * folder and a small set of setting tables, which define the kinds, levels and items a profile may
 * name. Tests load a shared or hand-made profile, then compare a later dump, or the raw saved
 * text, with what was there before. In these tests 0 means success, 2 a refused file and 1 a store
 * or folder that cannot be used or read.
 */
#include "App/ProfileCommand.h"
#include "Engine/Resources/Resources.h"
#include "EngineFixture.h"
#include "TestData.h"
#include "Varkoss/Data/CarSetting.h"
#include "Varkoss/Data/GameSetting.h"
#include "Varkoss/Data/ItemSetting.h"
#include "Varkoss/Data/PlayerLevelSetting.h"
#include "Varkoss/Data/SkillSetting.h"
#include "Varkoss/Data/TurretSetting.h"
#include "Varkoss/Progress/ItemManager.h"
#include "Varkoss/Progress/PlayerCodec.h"
#include "Varkoss/Progress/PlayerDataManager.h"

#include "Engine/Platform/DataFolderLock.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sqlite3.h>
#include <sstream>
#include <thread>
#include <tuple>
#include <unistd.h>

namespace {

std::filesystem::path SharedProfile(const std::string& name) {
    return TestSupport::TestDataPath("profile") / name;
}

// A missing file is reported with its path and then makes the parse throw. The ordered type
// compares objects with their key order, so comparing a dump with a file also checks the order of
// the fields.
nlohmann::ordered_json ReadJson(const std::filesystem::path& path) {
    std::ifstream in(path);
    EXPECT_TRUE(in) << path;
    return nlohmann::ordered_json::parse(in);
}

// The commands as `varkoss` runs them: no runtime of the caller's, a data folder of their own,
// and empty tables in a temporary assets folder unless a test writes one.
// Each command makes its own runtime, as each is its own process in real use: no state of one
// reaches the next.
class ProfileCommandTest : public ::testing::Test {
protected:
    // Points the process-wide data folder and assets root at this test's own directories. The
    // shared store is closed after the folder changes, so a connection left from an earlier test
    // is not used for this one.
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
        // The kinds and levels of the shared profiles; none of them free, so nothing is granted.
        WriteTable("CarSetting", "carList", KindRows({{1, 5}, {2, 5}, {3, 1}}, R"("price": 10)"));
        WriteTable("TurretSetting", "turretList",
                   KindRows({{1, 1}, {101, 2}, {102, 1}, {103, 4}, {104, 1}, {105, 1}}, R"("lockType": 1)"));
        WriteTable("SkillSetting", "skillList", KindRows({{1, 1}, {201, 1}, {202, 3}}, R"("lockType": 1)"));
        std::string levels;
        // Levels 1 to 7 make 7 the last player level, which the refusal of level 8 in a later test
        // relies on.
        for (int level = 1; level <= 7; ++level)
            levels += std::string(level > 1 ? ", " : "") + R"({"level": )" + std::to_string(level) + "}";
        WriteTable("PlayerLevelSetting", "playerLevelList", levels);
        // The item IDs a profile may list; the load test uses 2001 as a known item and 9999 as an
        // unknown one.
        WriteTable("ItemSetting", "itemList", R"({"id": 2001}, {"id": 3002}, {"id": 4003})");
        std::ofstream(m_assets.Path() / "Setting/GameSetting.json")
            << R"({"type": "GameSetting", "initalCar": 1, "initalTurret": 1, "initalSkill": 1})";
    }
    // Undoes the process-wide settings. The store is closed while its folder still exists, since
    // the temporary directories go only when the fixture's members are destroyed, after this call.
    void TearDown() override {
        Engine::Resources::SetRoot(VARKOSS_SOURCE_DIR "/assets");
        Engine::PreferenceStore::CloseShared();
        Engine::DataFolder::Reset();
    }
    // Writes a table file anew, replacing any earlier one, so a test can call it again to override
    // what SetUp wrote. `rows` holds JSON objects separated by commas, without the brackets: name
    // "ItemSetting", list "itemList" and one row give {"type": "ItemSetting", "itemList": [{"id":
    // 2001}]}.
    void WriteTable(const std::string& name, const std::string& list, const std::string& rows) {
        std::ofstream(m_assets.Path() / "Setting" / (name + ".json"))
            << R"({"type": ")" << name << R"(", ")" << list << R"(": [)" << rows << "]}";
    }
    // One row per (kind, level) up to each kind's top level.
    static std::string KindRows(std::initializer_list<std::pair<int, int>> kinds, const std::string& extra) {
        // For the kind {2, 3} this gives three rows, type 2 at levels 1, 2 and 3, each ending with
        // `extra`. That text is put in after a comma, so it must be one or more "key": value pairs
        // and not empty.
        std::string rows;
        for (const auto& [kind, top] : kinds)
            for (int level = 1; level <= top; ++level)
                rows += std::string(rows.empty() ? "" : ", ") + R"({"type": )" + std::to_string(kind) +
                        R"(, "level": )" + std::to_string(level) + ", " + extra + "}";
        return rows;
    }

    // Returns the exit code. Both streams are emptied first, so `m_out` and `m_err` hold only the
    // latest command's text.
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
    // Uses one file name for each call, so a new file replaces the last one; load it before
    // writing the next.
    std::filesystem::path WriteFile(const std::string& content) {
        const auto path = m_data.Path() / "in.json";
        std::ofstream(path) << content;
        return path;
    }
    // Reads the raw saved value directly from the store, with no decoding or repair, so a test can
    // tell whether a command wrote anything. Empty when no profile was ever saved.
    static std::optional<std::string> SavedText() { return Engine::PreferenceStore::Shared().Find("Player"); }

    TestSupport::TempDir m_data;
    TestSupport::TempDir m_assets;
    std::ostringstream m_out;
    std::ostringstream m_err;
};

TEST_F(ProfileCommandTest, DumpOfAFirstStartPrintsTheRepairedNewProfileInTheSharedShape) {
    // Leaves a car table with a single row, kind 2 at price 0 and with no lock, so the repair has
    // exactly one car to grant.
    WriteTable("CarSetting", "carList", R"({"type": 2, "level": 1, "price": 0, "lockType": 0})");

    ASSERT_EQ(Dump(), 0) << m_err.str();
    auto expected = ReadJson(SharedProfile("a-default.json"));
    // The inner braces start with numbers, not strings, so the JSON library builds an array of
    // arrays here and not an object.
    expected["ownedCarList"] = {{1, 1}, {2, 1}}; // the free car, granted by the repair
    const auto printed = nlohmann::ordered_json::parse(m_out.str());
    EXPECT_EQ(printed, expected) << m_out.str();
    // The parsed comparison above cannot see the layout, so the raw text is searched for one exact
    // line.
    EXPECT_NE(m_out.str().find("\n  \"turretsType\": [1, 0, 0, 0, 0],\n"), std::string::npos)
        << "one field per line, lists on one line";
    EXPECT_FALSE(SavedText()) << "a dump never writes, not even a first start's profile";
}

TEST_F(ProfileCommandTest, ALoadedFileIsSavedAndDumpedBackUnchanged) {
    // The second profile is loaded over the first, so this also covers replacing a profile that is
    // already saved.
    for (const char* name : {"a-default.json", "b-rich.json"}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(Load(SharedProfile(name)), 0) << m_err.str();
        EXPECT_TRUE(m_err.str().empty());
        ASSERT_EQ(Dump(), 0);
        EXPECT_EQ(nlohmann::ordered_json::parse(m_out.str()), ReadJson(SharedProfile(name)))
            << "the same run sees the new profile";
        ASSERT_EQ(Dump(), 0);
        EXPECT_EQ(nlohmann::ordered_json::parse(m_out.str()), ReadJson(SharedProfile(name)))
            << "and so does the next one";
    }
}

TEST_F(ProfileCommandTest, LoadRefusesWhatTheGameCannotReadBackOrPlayWithOneLineAndSavesNothing) {
    // A rich profile is saved first, while the bad files below derive from the default one. A case
    // saved by mistake would therefore show as a change of the saved text.
    ASSERT_EQ(Load(SharedProfile("b-rich.json")), 0);
    const auto saved = SavedText();
    const auto base = ReadJson(SharedProfile("a-default.json"));
    // Each case changes one field of the default profile ("" removes it).
    const std::tuple<const char*, std::string, const char*> fields[] = {
        {"gold", "\"many\"", "gold"},
        {"gold", "4294967296", "gold"},
        {"gold", "-1", "gold: -1 is below 0"},
        {"exp", "-5", "exp"},
        {"level", "0", "level"},
        {"level", "8", "level: 8 is above the last player level, 7"},
        {"BGMVolume", "2", "BGMVolume"},
        {"playerName", "\"" + std::string(65, 'x') + "\"", "playerName: 65 characters"},
        {"playerName", "\"" + std::string(16 << 10, 'x') + "\"", "playerName"},
        {"playerName", R"("a\u0000b")", "playerName: holds a control character"},
        {"playerName", R"("tab\there")", "playerName: holds a control character"},
        {"turretsType", "[1, -1]", "turretsType[1]"},
        {"turretsType", "[1, 0, 0, 0, 0, 0, 0, 0, 0]", "turretsType: 9 slots, the game has at most 8"},
        {"turretsType", "[1, 1, 0, 0, 0]", "turretsType[1]: kind 1 is in two slots"},
        {"turretsType", "[7, 0, 0, 0, 0]", "turretsType[0]: kind 7 is not in Setting/TurretSetting"},
        {"skillsType", "[1, 0, 0, 0]", "skillsType: 4 slots"},
        {"carType", "9", "carType: car 9 is not in Setting/CarSetting"},
        {"ownedCarList", "[[1, 1], [1, 2]]", "ownedCarList[1]: kind 1 is listed twice"},
        {"ownedCarList", "[[1, 6]]", "ownedCarList[0]: kind 1 goes up to level 5"},
        {"ownedCarList", "[[4, 1]]", "ownedCarList[0]: kind 4 is not in Setting/CarSetting"},
        {"ownedTurretList", "[[101, 0]]", "ownedTurretList[0]"},
        {"ownedSkillList", "[[203, 1]]", "ownedSkillList[0]: kind 203 is not in Setting/SkillSetting"},
        {"itemList", "[[1, 5]]", "itemList[0]: item 1 is a currency"},
        {"itemList", "[[2001, 1], [2001, 2]]", "itemList[1]"},
        {"itemList", "[[2001, -1]]", "itemList[0]"},
        {"itemList", "[[9999, 1]]", "itemList[0]: item 9999 is not in Setting/ItemSetting"},
        {"maxSkillSlot", "-1", "maxSkillSlot: -1 is not 1 to 3"},
        {"maxSkillSlot", "2147483647", "maxSkillSlot"},
        {"maxCompletedLevel", "-1", "maxCompletedLevel: -1 is below 0"},
        {"recordedLevel", "", "missing field \"recordedLevel\""},
    };
    // Files that are wrong as a whole: cut-off JSON, an array at the top, and an object with no
    // fields.
    std::vector<std::pair<std::string, std::string>> cases = {
        {"{\"gold\": ", "not valid JSON"},
        {"[1, 2]", "JSON object"},
        {"{}", "missing field \"level\""},
    };
    for (const auto& [field, value, message] : fields) {
        // Each case starts from a fresh copy of the valid profile, so that its one changed field
        // is the only possible reason for the refusal.
        nlohmann::ordered_json json = base;
        if (value.empty())
            json.erase(field);
        else
            json[field] = nlohmann::ordered_json::parse(value);
        cases.emplace_back(json.dump(), message);
    }
    nlohmann::ordered_json unknown = base;
    unknown["bogus"] = 1;
    cases.emplace_back(unknown.dump(), "unknown field \"bogus\"");
    nlohmann::ordered_json manyItems = base;
    // One entry more than the limit of 1024. These IDs are not in the item table either, yet the
    // expected message is about the count, so the size of the list has to be checked before its
    // entries.
    for (int i = 0; i < 1025; ++i)
        manyItems["itemList"].push_back({100000 + i, 1});
    cases.emplace_back(manyItems.dump(), "itemList: 1025 entries, at most 1024");
    nlohmann::ordered_json slots = base;
    // Kind 0 marks an empty slot and may repeat, so only the number of slots can be refused here.
    slots["turretsType"] = std::vector<int>(1000, 0);
    cases.emplace_back(slots.dump(), "turretsType: 1000 slots");

    for (const auto& [content, message] : cases) {
        // The trace is cut to 200 characters because some cases carry very long content, such as a
        // name of 16 KiB.
        SCOPED_TRACE(content.substr(0, 200));
        EXPECT_EQ(Load(WriteFile(content)), 2);
        const std::string err = m_err.str();
        EXPECT_NE(err.find(message), std::string::npos) << err;
        // Exactly one newline: the message is a single, finished line.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_TRUE(SavedText() == saved) << "nothing saved";
    }

    // After all the refusals, the profile loaded at the start must still decode to the same
    // fields.
    ASSERT_EQ(Dump(), 0);
    EXPECT_EQ(nlohmann::ordered_json::parse(m_out.str()), ReadJson(SharedProfile("b-rich.json")));
}

TEST_F(ProfileCommandTest, LoadReadsAnyFileWithAHardCap) {
    // The two devices never reach an end, so the load returns only if it stops reading at its cap.
    // The directory and the missing file must each get a message of their own.
    const std::pair<std::string, const char*> files[] = {
        {"/dev/zero", "is not a profile file (more than 1024 KiB)"},
        {"/dev/urandom", "is not a profile file (more than 1024 KiB)"},
        {m_data.Path().string(), "is a directory"},
        {(m_data.Path() / "missing.json").string(), "cannot read"},
    };
    for (const auto& [file, message] : files) {
        SCOPED_TRACE(file);
        EXPECT_EQ(Load(file), 2);
        EXPECT_NE(m_err.str().find(message), std::string::npos) << m_err.str();
    }
    // A pipe that never ends.
    signal(SIGPIPE, SIG_IGN);
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    std::atomic<bool> stop{false};
    // Keeps the pipe supplied with 4 KiB chunks, so the cap of 1024 KiB is passed after 256 of
    // them. Spaces are legal JSON whitespace, so it is the size that must cause the refusal. A
    // write blocks while the pipe is full and fails once no read end is open, which ends the loop.
    std::thread writer([&] {
        const std::string chunk(4096, ' ');
        while (!stop && write(fds[1], chunk.data(), chunk.size()) > 0) {
        }
    });
    // The path names the pipe's read end through this process's own descriptor, so the command can
    // open it like a file.
    EXPECT_EQ(Load("/dev/fd/" + std::to_string(fds[0])), 2);
    EXPECT_NE(m_err.str().find("more than 1024 KiB"), std::string::npos) << m_err.str();
    // The order matters. The writer may be blocked on a full pipe, where it cannot see `stop`;
    // closing the read end makes that write fail, and with SIGPIPE ignored the process survives
    // it. The write end is closed only after the join, so the thread never uses a closed
    // descriptor.
    stop = true;
    close(fds[0]);
    writer.join();
    close(fds[1]);
    EXPECT_FALSE(SavedText());
}

TEST_F(ProfileCommandTest, DumpOfAnUnreadableOrHeldStoreSaysSoAndWritesNothing) {
    // Puts text that is no profile directly into the store, past the checks a load would make,
    // then closes the store so that the command opens it afresh.
    Engine::PreferenceStore::Shared().SetString("Player", "garbage");
    Engine::PreferenceStore::CloseShared();
    // The exit code is 1 although a profile is printed, so a caller can tell this substitute from
    // the saved one.
    EXPECT_EQ(Dump(), 1);
    EXPECT_EQ(nlohmann::ordered_json::parse(m_out.str())["level"], 1) << "a new profile is shown";
    EXPECT_NE(m_err.str().find("the saved profile could not be read"), std::string::npos) << m_err.str();
    EXPECT_NE(m_err.str().find("shown is a new profile"), std::string::npos) << m_err.str();
    EXPECT_TRUE(SavedText() == std::string("garbage")) << "left as it was";
    // A dump must not set a copy of the unreadable value aside either, since that would be a
    // write; the load further down does.
    EXPECT_TRUE(Engine::PreferenceStore::Shared().KeysWithPrefix("Player.unreadable.")->empty());

    ASSERT_EQ(Load(SharedProfile("a-default.json")), 0) << m_err.str();
    EXPECT_EQ(Engine::PreferenceStore::Shared().KeysWithPrefix("Player.unreadable.")->size(), 1u)
        << "a load keeps the unreadable value aside before replacing it";
    // The saved text is taken before the database is locked, because it could not be read while
    // the lock is held.
    const auto saved = SavedText();
    Engine::PreferenceStore::CloseShared();
    // Shortens the wait for a locked database, so the two commands below fail soon instead of
    // waiting for the default time.
    Engine::PreferenceStore::SetBusyTimeout(200);
    {
        sqlite3* holder = nullptr;
        ASSERT_EQ(sqlite3_open((m_data.Path() / "prefs.db").c_str(), &holder), SQLITE_OK);
        // Takes the database's exclusive lock on a second connection and leaves the transaction
        // open, so other connections find it locked until `holder` closes. The DELETE has a
        // condition that is never true, so it changes no rows.
        sqlite3_exec(holder, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; DELETE FROM prefs WHERE 0;",
                     nullptr, nullptr, nullptr);
        EXPECT_EQ(Dump(), 1);
        EXPECT_TRUE(m_out.str().empty()) << "no profile to show";
        EXPECT_NE(m_err.str().find("database is locked"), std::string::npos) << m_err.str();
        const std::string err = m_err.str();
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        // The file itself is valid, so the code is 1 for a store that cannot be written, not the 2
        // of a refused file.
        EXPECT_EQ(Load(SharedProfile("b-rich.json")), 1);
        EXPECT_NE(m_err.str().find("could not be saved"), std::string::npos) << m_err.str();
        // Closing the connection rolls back the open transaction and frees the lock, which the
        // final check of the saved text needs.
        sqlite3_close(holder);
    }
    // The timeout is shared by the whole process, so it is put back for later tests, and the store
    // is closed so that the next read opens a new connection.
    Engine::PreferenceStore::SetBusyTimeout(Engine::PreferenceStore::DEFAULT_BUSY_TIMEOUT_MS);
    Engine::PreferenceStore::CloseShared();
    EXPECT_TRUE(SavedText() == saved) << "untouched";
}

TEST_F(ProfileCommandTest, ADataFolderOwnedByAGameRefusesTheCommands) {
    std::string error;
    // The test itself plays the running game by holding the folder exclusively. The handle must
    // stay alive through both commands, as the refusals depend on it.
    auto owner =
        Engine::DataFolderLock::Acquire(m_data.Path(), Engine::DataFolderLock::Mode::Exclusive, error);
    ASSERT_TRUE(owner.Held()) << error;
    EXPECT_EQ(Dump(), 1);
    EXPECT_NE(m_err.str().find("is in use by another varkoss"), std::string::npos) << m_err.str();
    EXPECT_EQ(Load(SharedProfile("b-rich.json")), 1);
    EXPECT_NE(m_err.str().find("is in use by another varkoss"), std::string::npos) << m_err.str();
    EXPECT_FALSE(SavedText());
    // The exclusive hold has to end before the same folder can be taken in shared mode.
    owner.Release();
    // With a shared holder in place the two commands part ways: the dump only reads and gets in
    // beside it, while the load, which writes, is still turned away with 1.
    auto reader = Engine::DataFolderLock::Acquire(m_data.Path(), Engine::DataFolderLock::Mode::Shared, error);
    EXPECT_EQ(Dump(), 0) << "a read-only dump shares the folder with another reader";
    EXPECT_EQ(Load(SharedProfile("b-rich.json")), 1) << "a load does not";
}

} // namespace
