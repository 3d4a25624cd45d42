#include "Engine/Platform/PreferenceStore.h"
#include "Engine/Platform/DataFolder.h"
#include "EngineFixture.h"

#include <csignal>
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
    EXPECT_EQ(id[14], '4');
    EXPECT_EQ(prefs.DeviceId(), id) << "made once, then kept";
}

TEST_F(PreferenceStoreTest, WritesSurviveAKilledProcessAndAreSeenByAnother) {
    const std::string db = (DataDir() / "prefs.db").string();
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
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));

    PreferenceStore reader(db);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(reader.GetInt("k" + std::to_string(i), -1), i) << i;

    // And the other way round: this process writes, a second one reads.
    reader.SetString("from-parent", "yes");
    pid_t second = fork();
    if (second == 0) {
        PreferenceStore store(db);
        _exit(store.GetString("from-parent") == "yes" ? 0 : 1);
    }
    waitpid(second, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST_F(PreferenceStoreTest, UnopenableStoreFailsLoudlyNotSilently) {
    TestSupport::LogCapture log;
    PreferenceStore store((DataDir() / "no" / "such" / "dir" / "prefs.db").string());
    EXPECT_FALSE(store.IsOpen());
    EXPECT_FALSE(store.SetString("a", "b"));
    EXPECT_EQ(store.GetString("a", "fallback"), "fallback");
    EXPECT_TRUE(log.Contains("cannot open the preference store"));
}

TEST(DataFolderTest, FollowsOverrideThenEnvironment) {
    TestSupport::TempDir dir;
    DataFolder::Set(dir.Path() / "custom");
    EXPECT_EQ(DataFolder::Path(), dir.Path() / "custom");
    EXPECT_TRUE(std::filesystem::is_directory(dir.Path() / "custom"));
    DataFolder::Reset();
    setenv("XDG_DATA_HOME", dir.Path().c_str(), 1);
    EXPECT_EQ(DataFolder::Path(), dir.Path() / "varkoss");
    unsetenv("XDG_DATA_HOME");
    DataFolder::Reset();
}

} // namespace
