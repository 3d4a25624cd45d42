#pragma once
#include "Engine/Core/Log.h"
#include "GameBase/ManagerBase.h"

#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace GameBase {

/// Collects every message of the engine's log stream into a text buffer and saves it to
/// "<data>/Log/yyyy-MM-dd/HH-mm-ss.log": in the background whenever the buffer is full, and on
/// the calling thread when the manager is destroyed.
///
/// Threads: one writer thread, started with the first full buffer, takes each handed-off buffer
/// in order and owns it alone; the main thread never touches it again. Saves never overlap, and
/// a save landing on a file name already used (two in one second) appends instead of replacing,
/// so no log is lost. Destroying the manager waits for the writer, then writes the rest.
class LogManager : public ManagerBase<LogManager> {
public:
    /// Characters (not bytes) collected before a buffer is handed to the writer.
    static constexpr int MAX_LOG_LENGTH = 1048576;

    /// Seconds since the epoch; the log's clock (tests pin it).
    using Clock = std::time_t (*)();

    LogManager();
    ~LogManager() override;

    /// The log folder: the persistent data folder + "/Log". Set on creation.
    const std::string& LogSaveDir() const { return m_logSaveDir; }
    /// Characters collected since the last hand-off.
    size_t BufferLength() const { return m_length; }
    /// The text collected since the last hand-off ("transient: do not store").
    const std::string& Buffer() const { return m_strBuilder; }
    /// Blocks until every buffer handed to the writer is on disk.
    void WaitForSaves();

    /// "<logDir>/yyyy-MM-dd/HH-mm-ss.log" for a local time.
    static std::filesystem::path SavePath(const std::filesystem::path& logDir, const std::tm& localTime);
    /// Replaces the clock (null: the system clock). For tests.
    static void SetClock(Clock clock);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    class Writer;

    void OnLog(Engine::LogType type, std::string_view message);
    void HandOff();
    std::filesystem::path SavePathNow() const;
    void ReportFailures();

    std::string m_logSaveDir;
    std::string m_strBuilder;
    size_t m_length = 0; ///< characters in m_strBuilder (UTF-8 code points)
    int m_subscription = 0;
    std::unique_ptr<Writer> m_writer;
};

} // namespace GameBase
