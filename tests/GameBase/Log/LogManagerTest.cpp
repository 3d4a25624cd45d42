/*
 * Tests the path of a log line from Engine::Log into the manager's buffer and on to a dated file.
 * The clock is pinned, so stamps, folder and file name are known in advance, and two saves in one
 * test land in the same file in order. A save starts when a message arrives at a full buffer, or
 * when the manager is destroyed. The first kind runs in the background, so a test waits with
 * WaitForSaves or tears the runtime down before it reads the result.
 */
#include "GameBase/LogManager.h"
#include "EngineFixture.h"
#include "GameBase/GameBaseTypes.h"

#include <ctime>
#include <fstream>
#include <sstream>

using GameBase::LogManager;

namespace {

std::time_t g_now = 0;
std::time_t PinnedClock() {
    return g_now;
}

/// 3 March 2024, 14:05:09 local time.
std::time_t March3rd() {
    std::tm local{};
    local.tm_year = 2024 - 1900;
    // Months count from 0, so 2 is March; the year above counts from 1900.
    local.tm_mon = 2;
    local.tm_mday = 3;
    local.tm_hour = 14;
    local.tm_min = 5;
    local.tm_sec = 9;
    // A negative value lets mktime work out daylight saving, so the hour stays 14 in the local
    // zone.
    local.tm_isdst = -1;
    return std::mktime(&local);
}

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class LogManagerTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameBase::RegisterGameBaseTypes();
        m_stderrLevel = Engine::Log::StderrLevel();
        Engine::Log::SetStderrLevel(
            Engine::LogType::Exception); // a megabyte of test lines stays off the console
        g_now = March3rd();
        LogManager::SetClock(&PinnedClock);
    }
    void TearDown() override {
        // The runtime goes first: a manager still alive saves on the way out and must read the
        // pinned clock, not the real one.
        EngineTest::TearDown();
        LogManager::SetClock(nullptr);
        Engine::Log::SetStderrLevel(m_stderrLevel);
    }
    /// Destroys the manager as the engine does, which saves what it holds.
    void DestroyManager() {
        RT().Destroy(LogManager::Instance()->GetSceneObject());
        Step();
    }
    std::filesystem::path March3rdFile() const { return DataDir() / "Log" / "2024-03-03" / "14-05-09.log"; }
    /// Logs lines of 1000 characters until the buffer is full; returns how many.
    int FillBuffer(LogManager& logs) {
        // With the 21-character stamp, "Log:" and the newline, a line adds 1026 characters. The
        // loop can end because a full buffer stays in place until the next message.
        const std::string line(1000, 'x');
        int n = 0;
        while (logs.BufferLength() < static_cast<size_t>(LogManager::MAX_LOG_LENGTH)) {
            Engine::Log::Info(line);
            ++n;
        }
        return n;
    }

    Engine::LogType m_stderrLevel = Engine::LogType::Log;
};

TEST_F(LogManagerTest, CollectsTheStreamInItsLineFormat) {
    TestSupport::LogCapture capture;
    LogManager* logs = LogManager::Instance();
    const std::string dir = (DataDir() / "Log").string();
    EXPECT_EQ(logs->LogSaveDir(), dir);
    EXPECT_TRUE(capture.Contains("日志保存路径:" + dir));
    Engine::Log::Warning("low fuel");
    Engine::Log::Error("找不到需要读取的资源:X");
    const std::string stamp = "[2024-03-03 14:05:09]";
    EXPECT_EQ(logs->Buffer(), stamp + "Warning:low fuel\n" + stamp + "Error:找不到需要读取的资源:X\n");
    EXPECT_EQ(logs->BufferLength(), 2 * stamp.size() + 17 + 19) << "counted in characters, not UTF-8 bytes";
}

TEST_F(LogManagerTest, DestroyingTheManagerSavesToADatedFile) {
    LogManager::Instance();
    Engine::Log::Info("battle won");
    DestroyManager();
    ASSERT_TRUE(std::filesystem::exists(March3rdFile())) << "…/Log/2024-03-03/14-05-09.log";
    EXPECT_EQ(ReadFile(March3rdFile()), "[2024-03-03 14:05:09]Log:battle won\n");
}

TEST_F(LogManagerTest, AFullBufferIsSavedInTheBackgroundAndANewOneStarts) {
    LogManager& logs = *LogManager::Instance();
    const int lines = FillBuffer(logs);
    EXPECT_FALSE(std::filesystem::exists(March3rdFile()))
        << "full, but nothing saved before the next message";
    const std::string full = logs.Buffer();
    Engine::Log::Info("next");
    EXPECT_EQ(logs.Buffer(), "[2024-03-03 14:05:09]Log:next\n") << "the next message opens a new buffer";
    logs.WaitForSaves();
    EXPECT_EQ(ReadFile(March3rdFile()), full);
    EXPECT_GE(static_cast<int>(full.size()), lines * 1000);

    // The final save lands in the same second: it is added to the file, not written over it.
    DestroyManager();
    EXPECT_EQ(ReadFile(March3rdFile()), full + "[2024-03-03 14:05:09]Log:next\n");
}

TEST_F(LogManagerTest, ShutdownWaitsForTheWriterAndKeepsEverythingInOrder) {
    LogManager& logs = *LogManager::Instance();
    FillBuffer(logs);
    const std::string full = logs.Buffer();
    Engine::Log::Info("last words");
    m_runtime.reset(); // straight to teardown, with the background save most likely still running
    EXPECT_EQ(ReadFile(March3rdFile()), full + "[2024-03-03 14:05:09]Log:last words\n");
}

TEST_F(LogManagerTest, AFailedSaveIsReported) {
    // The temporary stream closes at the end of the statement, leaving a plain file on the path
    // where the folder is needed.
    std::ofstream(DataDir() / "Log") << "a file where the log folder should be";
    LogManager& logs = *LogManager::Instance();
    FillBuffer(logs);
    Engine::Log::Info("next");
    // Opened after the save was started, so just the reports logged from here on count.
    TestSupport::LogCapture capture;
    logs.WaitForSaves();
    EXPECT_TRUE(capture.Contains("日志保存失败:"));
}

} // namespace
