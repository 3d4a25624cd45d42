/*
 * Checks what a sim run does with data folders and assets it cannot use: folders left by dead
 * processes, a folder or database held by someone else, and a battle that cannot be set up. Each
 * test calls App::RunSim directly and judges it by its return code and by m_out, which stays empty
 * when no battle was reported. The resource root, the shared preference store and the data folder
 * outlive a test, so TearDown resets all three.
 */
#include "App/SimCommand.h"
#include "Engine/Platform/DataFolder.h"
#include "Engine/Platform/DataFolderLock.h"
#include "Engine/Platform/PreferenceStore.h"
#include "Engine/Resources/Resources.h"
#include "EngineFixture.h"
#include "Varkoss/Progress/PlayerCodec.h"

#include <fstream>
#include <sqlite3.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Without a folder, dataDir stays unset and the sim works in a temporary folder. Level and seed
// are fixed so that runs differ only in their data.
App::Options Sim(const std::optional<fs::path>& data) {
    App::Options options;
    options.command = App::Options::Command::Sim;
    options.level = 1;
    options.seed = 7;
    if (data) options.dataDir = data->string();
    return options;
}

class SimDataFolderTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Resources::SetRoot(VARKOSS_SOURCE_DIR "/assets"); }
    void TearDown() override {
        Engine::Resources::SetRoot(VARKOSS_SOURCE_DIR "/assets");
        Engine::PreferenceStore::CloseShared();
        Engine::DataFolder::Reset();
    }
    std::ostringstream m_out;
};

TEST_F(SimDataFolderTest, AKilledSimsTemporaryFolderIsRemovedAtTheNextStart) {
    // A child that exits at once supplies a process id that was real and is now free. waitpid is
    // needed because an unreaped child still counts as an existing process, and _exit keeps the
    // child from running the test program's exit handlers.
    const pid_t gone = fork();
    if (gone == 0) _exit(0);
    waitpid(gone, nullptr, 0);
    const fs::path temp = fs::temp_directory_path();
    const fs::path stale = temp / ("varkoss-sim-" + std::to_string(gone) + "-1");
    // The parent of the test process is still running, and its id differs from the test's own, so
    // this folder cannot be confused with one the sim makes for itself.
    const fs::path alive = temp / ("varkoss-sim-" + std::to_string(getppid()) + "-1");
    for (const auto& dir : {stale, alive}) {
        fs::create_directories(dir);
        std::ofstream(dir / "prefs.db") << "left behind";
    }
    ASSERT_EQ(App::RunSim(Sim(std::nullopt), m_out), 0);
    EXPECT_FALSE(fs::exists(stale)) << "its process is gone";
    EXPECT_TRUE(fs::exists(alive)) << "its process still runs";
    // The sim must leave this folder alone, so the test removes it.
    fs::remove_all(alive);
}

TEST_F(SimDataFolderTest, AnOwnedDataFolderOrAHeldStoreStopsTheSimWithoutABattle) {
    TestSupport::TempDir data;
    std::string error;
    {
        // The lock is held as long as owner lives. The block ends before the second half, so that
        // half meets only the database lock.
        auto owner =
            Engine::DataFolderLock::Acquire(data.Path(), Engine::DataFolderLock::Mode::Exclusive, error);
        EXPECT_EQ(App::RunSim(Sim(data.Path()), m_out), 1);
        EXPECT_TRUE(m_out.str().empty());
    }
    Varkoss::Player saved;
    saved.gold.SetValue(730);
    {
        // The inner block closes this store before the second connection below asks for an
        // exclusive lock.
        Engine::PreferenceStore store((data.Path() / "prefs.db").string());
        store.SetString("Player", Varkoss::PlayerCodec::ToText(saved));
    }
    // A short wait of 200 ms lets the sim give up on the locked database quickly; the default is
    // put back below for later tests.
    Engine::PreferenceStore::SetBusyTimeout(200);
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open((data.Path() / "prefs.db").c_str(), &holder), SQLITE_OK);
    // BEGIN EXCLUSIVE takes the lock at once, and no commit follows, so it lasts until the
    // connection closes. The DELETE matches no row, so the saved profile keeps its content.
    sqlite3_exec(holder, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; DELETE FROM prefs WHERE 0;",
                 nullptr, nullptr, nullptr);
    {
        TestSupport::LogCapture log;
        EXPECT_NE(App::RunSim(Sim(data.Path()), m_out), 0);
        EXPECT_TRUE(m_out.str().empty()) << "no battle on a new profile: " << m_out.str();
        EXPECT_TRUE(log.Contains("database is locked"));
    }
    // Closing rolls back the open transaction and frees the lock, which the read below depends on.
    sqlite3_close(holder);
    Engine::PreferenceStore::SetBusyTimeout(Engine::PreferenceStore::DEFAULT_BUSY_TIMEOUT_MS);
    Engine::PreferenceStore store((data.Path() / "prefs.db").string());
    const auto after = Varkoss::PlayerCodec::FromText(*store.Find("Player"));
    ASSERT_TRUE(after);
    EXPECT_TRUE(after->SameValues(saved)) << "the profile is untouched";
}

TEST_F(SimDataFolderTest, ABattleThatCannotBeSetUpIsAnErrorNotADefeat) {
    TestSupport::TempDir assets;
    fs::copy(VARKOSS_SOURCE_DIR "/assets", assets.Path(), fs::copy_options::recursive);
    std::ofstream(assets.Path() / "Prefab/Level/Map1.json") << "{"; // there, but broken
    Engine::Resources::SetRoot(assets.Path());
    TestSupport::LogCapture log;
    // The file exists, so the run gets past the start check and fails while building the battle.
    // That must give code 2 and a log line, not a result of "lose".
    EXPECT_EQ(App::RunSim(Sim(std::nullopt), m_out), 2);
    EXPECT_EQ(m_out.str().find("lose"), std::string::npos) << m_out.str();
    EXPECT_TRUE(log.Contains("could not be set up (no map"));

    // Removing a needed table makes the run fail earlier, in the settings check, with the same
    // code.
    fs::remove(assets.Path() / "Setting/EnemySetting.json");
    EXPECT_EQ(App::RunSim(Sim(std::nullopt), m_out), 2) << "stopped at start";
    // m_out is never cleared between the two runs, so this shows that neither printed anything.
    EXPECT_TRUE(m_out.str().empty());
}

} // namespace
