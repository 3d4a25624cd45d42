/*
 * Tests the preference store, the lock on a data folder and the choice of that folder, against
 * real files. Where behaviour between processes matters, a forked child writes or takes the lock,
 * reports through a pipe and is then killed, so nothing in it gets to clean up. Where contention
 * matters, a raw SQLite connection holds the database while the store tries to use it. A recurring
 * rule is that a store that can't be read must report failure, which callers can tell apart from a
 * missing key.
 */
#include "Engine/Platform/PreferenceStore.h"
#include "Engine/Platform/DataFolder.h"
#include "Engine/Platform/DataFolderLock.h"
#include "EngineFixture.h"

#include <chrono>
#include <csignal>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Engine;

namespace {

class PreferenceStoreTest : public TestSupport::EngineTest {};

TEST_F(PreferenceStoreTest, ValuesByKeyWithFallbacks) {
    auto& prefs = PreferenceStore::Shared();
    EXPECT_EQ(prefs.DbPath(), (DataDir() / "prefs.db").string());
    EXPECT_FALSE(prefs.HasKey("Player"));
    EXPECT_EQ(prefs.GetString("Player", "none"), "none");
    EXPECT_TRUE(prefs.SetString("Player", "//7///8AAAAA"));
    // Non-ASCII text in the key, and a quote followed by SQL in the value, must come back
    // unchanged; the reads further down also show that the table survived.
    EXPECT_TRUE(prefs.SetString("名字", "玩家'; DROP TABLE prefs; --"));
    EXPECT_TRUE(prefs.SetInt("count", -42));
    EXPECT_TRUE(prefs.SetFloat("volume", 0.25f));
    EXPECT_EQ(prefs.GetString("Player"), "//7///8AAAAA");
    EXPECT_EQ(prefs.GetString("名字"), "玩家'; DROP TABLE prefs; --");
    EXPECT_EQ(prefs.GetInt("count"), -42);
    EXPECT_FLOAT_EQ(prefs.GetFloat("volume"), 0.25f);
    EXPECT_EQ(prefs.GetInt("Player", 7), 7) << "a value that is not a number gives the fallback";
    EXPECT_TRUE(prefs.SetString("Player", ""));
    EXPECT_TRUE(prefs.HasKey("Player")) << "an empty value is still a value";
    EXPECT_TRUE(prefs.DeleteKey("Player"));
    EXPECT_FALSE(prefs.HasKey("Player"));
    const std::string id = prefs.DeviceId();
    EXPECT_EQ(id.size(), 36u);
    // The id has the text form of a version 4 UUID: 36 characters in groups of 8-4-4-4-12, which
    // puts the version digit at index 14.
    EXPECT_EQ(id[14], '4');
    EXPECT_EQ(prefs.DeviceId(), id) << "made once, then kept";
}

TEST_F(PreferenceStoreTest, WritesSurviveAKilledProcessAndAreSeenByAnother) {
    const std::string db = (DataDir() / "prefs.db").string();
    // The child sends one byte after its last write returns. Without that signal the parent could
    // kill it halfway through the 50 writes.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        PreferenceStore store(db);
        for (int i = 0; i < 50; ++i)
            store.SetInt("k" + std::to_string(i), i);
        char byte = 1;
        (void)!write(ready[1], &byte, 1);
        for (;;)
            pause(); // killed here, with no chance to close the store
    }
    // With the parent's copy of the write end closed, a child that dies early makes read() return
    // 0 and the test fail, where an open copy would leave it waiting forever.
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    // Death by signal proves that the child's store was never destroyed or closed in an orderly
    // way.
    ASSERT_TRUE(WIFSIGNALED(status));

    PreferenceStore reader(db);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(reader.GetInt("k" + std::to_string(i), -1), i) << i;

    // And the other way round: this process writes, a second one reads.
    reader.SetString("from-parent", "yes");
    pid_t second = fork();
    if (second == 0) {
        PreferenceStore store(db);
        // The exit code carries the answer, because a failed EXPECT in the child would stay in the
        // child's memory. _exit also skips the exit handlers inherited from the test process.
        _exit(store.GetString("from-parent") == "yes" ? 0 : 1);
    }
    waitpid(second, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST_F(PreferenceStoreTest, UnopenableStoreFailsLoudlyNotSilently) {
    TestSupport::LogCapture log;
    // SQLite can create a missing database file but not its missing parent folders, so this open
    // fails.
    PreferenceStore store((DataDir() / "no" / "such" / "dir" / "prefs.db").string());
    EXPECT_FALSE(store.IsOpen());
    EXPECT_FALSE(store.SetString("a", "b"));
    EXPECT_EQ(store.GetString("a", "fallback"), "fallback");
    EXPECT_TRUE(log.Contains("cannot open the preference store"));
}

// A second connection that holds the store the way another program would.
class Holder {
public:
    // Runs the setup SQL on its own connection. If that SQL begins a transaction and doesn't end
    // it, the lock lasts as long as this object.
    Holder(const std::string& path, const char* setup) {
        EXPECT_EQ(sqlite3_open(path.c_str(), &m_db), SQLITE_OK);
        char* err = nullptr;
        EXPECT_EQ(sqlite3_exec(m_db, setup, nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
        sqlite3_free(err);
    }
    // Closing rolls back a transaction still open, so a row inserted by a hold never reaches the
    // store.
    ~Holder() { sqlite3_close(m_db); }

private:
    sqlite3* m_db = nullptr;
};

TEST_F(PreferenceStoreTest, AStoreHeldByAnotherConnectionIsAFailureNotAnEmptyStore) {
    // The timeout is a static setting, so it is put back at the end of the test. 300 ms keeps the
    // test short yet leaves a wait that can be measured.
    PreferenceStore::SetBusyTimeout(300);
    const std::string db = (DataDir() / "prefs.db").string();
    const std::string rollback = (DataDir() / "rollback.db").string();
    {
        // Both connections close with this block, so the holders below meet no leftover one.
        PreferenceStore store(db);
        ASSERT_TRUE(store.SetString("Player", "saved"));
        // A store in the rollback-journal mode, as another tool may leave it.
        Holder make(rollback, "PRAGMA journal_mode=DELETE;"
                              "CREATE TABLE prefs(key TEXT PRIMARY KEY, value TEXT NOT NULL);"
                              "INSERT INTO prefs VALUES('Player', 'saved');");
    }
    // In rollback-journal mode BEGIN EXCLUSIVE alone shuts readers out. In SQLite's write-ahead
    // mode it would not, which is why the first case asks for the exclusive locking mode too.
    const std::pair<std::string, const char*> holds[] = {
        {db, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; INSERT INTO prefs VALUES('other', 'x');"},
        {rollback, "BEGIN EXCLUSIVE; INSERT INTO prefs VALUES('other', 'x');"},
    };
    for (const auto& [path, hold] : holds) {
        SCOPED_TRACE(hold);
        TestSupport::LogCapture log;
        {
            // The holder comes first, so the lock is already in place when the store opens.
            Holder holder(path, hold);
            PreferenceStore store(path);
            const auto start = std::chrono::steady_clock::now();
            const auto found = store.Read("Player");
            const double waited =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            EXPECT_TRUE(found.Failed()) << "held is not absent";
            EXPECT_NE(found.error.find("locked"), std::string::npos) << found.error;
            EXPECT_NE(found.error.find(path), std::string::npos) << "names the store";
            EXPECT_GE(waited, 0.25) << "waited for the holder first";
            EXPECT_TRUE(store.Read("nothing-here").Failed()) << "not even an absent key can be told";
            EXPECT_FALSE(store.SetString("Player", "new"));
            // A false result means the keys could not be listed, which differs from an empty list
            // of matches.
            EXPECT_FALSE(store.KeysWithPrefix("P"));
        }
        PreferenceStore store(path);
        const auto found = store.Read("Player");
        ASSERT_TRUE(found.Found()) << "released: the value is there, unchanged";
        EXPECT_EQ(found.value, "saved");
        EXPECT_EQ(store.Read("nothing-here").status, PreferenceStore::Lookup::Status::Absent);
    }
    PreferenceStore::SetBusyTimeout(PreferenceStore::DEFAULT_BUSY_TIMEOUT_MS);
}

TEST_F(PreferenceStoreTest, KeysByPrefixAndReadOnlyAccess) {
    auto& prefs = PreferenceStore::Shared();
    for (const char* key : {"Player.b", "Player.a", "Player", "Playerx", "P_x", "Pax"})
        prefs.SetString(key, "v");
    // The trailing dot leaves out "Player" and "Playerx", and the result is sorted although
    // "Player.b" was written first.
    EXPECT_EQ(*prefs.KeysWithPrefix("Player."), (std::vector<std::string>{"Player.a", "Player.b"}));
    // As a LIKE wildcard, '_' would let "P_" match "Pax" and the "Player" keys as well.
    EXPECT_EQ(*prefs.KeysWithPrefix("P_"), (std::vector<std::string>{"P_x"})) << "'_' is no wildcard";

    TestSupport::TempDir empty;
    const auto missing = empty.Path() / "prefs.db";
    PreferenceStore readOnly(missing.string(), PreferenceStore::Access::ReadOnly);
    EXPECT_EQ(readOnly.Read("Player").status, PreferenceStore::Lookup::Status::Absent);
    EXPECT_FALSE(readOnly.SetString("Player", "x"));
    EXPECT_FALSE(std::filesystem::exists(missing)) << "read-only makes no file";
    PreferenceStore existing(prefs.DbPath(), PreferenceStore::Access::ReadOnly);
    EXPECT_TRUE(existing.Read("Player").Found());
    TestSupport::LogCapture quiet;
    EXPECT_FALSE(existing.SetString("Player", "x"));
}

TEST(DataFolderLockTest, OneOwnerAtATimeSharedReadersTogetherAndAKilledOwnerLetsGo) {
    TestSupport::TempDir dir;
    using Mode = DataFolderLock::Mode;
    std::string error;
    {
        auto owner = DataFolderLock::Acquire(dir.Path(), Mode::Exclusive, error);
        ASSERT_TRUE(owner.Held()) << error;
        // Two exclusive requests conflict even inside one process, so the owner named in the error
        // is this process itself.
        auto second = DataFolderLock::Acquire(dir.Path(), Mode::Exclusive, error);
        EXPECT_FALSE(second.Held());
        EXPECT_NE(error.find("in use by another varkoss (process " + std::to_string(getpid()) + ")"),
                  std::string::npos)
            << error;
        EXPECT_FALSE(DataFolderLock::Acquire(dir.Path(), Mode::Shared, error).Held())
            << "no reader beside an owner";
    }
    {
        auto reader = DataFolderLock::Acquire(dir.Path(), Mode::Shared, error);
        auto another = DataFolderLock::Acquire(dir.Path(), Mode::Shared, error);
        EXPECT_TRUE(reader.Held() && another.Held()) << "readers share";
        // Earlier refusals left the word "process" in this string, and the check below must see
        // the text of the next attempt alone.
        error.clear();
        EXPECT_FALSE(DataFolderLock::Acquire(dir.Path(), Mode::Exclusive, error).Held());
        EXPECT_EQ(error.find("process"), std::string::npos) << "a reader leaves no owner to name: " << error;
    }
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::string e;
        auto held = DataFolderLock::Acquire(dir.Path(), Mode::Exclusive, e);
        // The byte says whether the child got the lock, so a child that failed to get it isn't
        // taken for an owner.
        char byte = held.Held() ? 1 : 0;
        (void)!write(ready[1], &byte, 1);
        for (;;)
            pause();
    }
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    ASSERT_EQ(byte, 1);
    EXPECT_FALSE(DataFolderLock::Acquire(dir.Path(), Mode::Exclusive, error).Held())
        << "another process owns it";
    kill(child, SIGKILL);
    int status = 0;
    // Waiting for the child's end comes before the last attempt, because kill() returns without
    // waiting for the process to be gone.
    waitpid(child, &status, 0);
    close(ready[0]);
    close(ready[1]);
    EXPECT_TRUE(DataFolderLock::Acquire(dir.Path(), Mode::Exclusive, error).Held()) << error;
}

TEST(DataFolderTest, FollowsOverrideThenEnvironment) {
    TestSupport::TempDir dir;
    DataFolder::Set(dir.Path() / "custom");
    EXPECT_EQ(DataFolder::Path(), dir.Path() / "custom");
    EXPECT_TRUE(std::filesystem::is_directory(dir.Path() / "custom"));
    // Dropping the override lets the environment decide. The override is used as given, while
    // XDG_DATA_HOME gets a subfolder added.
    DataFolder::Reset();
    setenv("XDG_DATA_HOME", dir.Path().c_str(), 1);
    EXPECT_EQ(DataFolder::Path(), dir.Path() / "varkoss");
    unsetenv("XDG_DATA_HOME");
    // Forgets the temporary folder, so later tests in this process don't inherit it.
    DataFolder::Reset();
}

} // namespace
