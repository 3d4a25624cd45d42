#pragma once
#include "Lumet/SDK/EventFileWriter.h"

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace Lumet::SDK {

/// What the app-analytics SDK's start-up check found.
enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableOther,
};
const char* DependencyStatusName(DependencyStatus status);

/// The app-analytics SDK's app: each event becomes one JSON line
/// {"event": name, "params": {name: text, …}} in <folder>/app-analytics.jsonl.
class AnalyticsApp {
public:
    static constexpr const char* FILE_NAME = "app-analytics.jsonl";

    explicit AnalyticsApp(std::filesystem::path folder);
    const std::filesystem::path& Folder() const { return m_folder; }
    /// Main thread. The file is opened by the first event, not before.
    void LogEvent(const std::string& name, const std::vector<std::pair<std::string, std::string>>& params);
    /// Waits until the events logged so far are on disk.
    void Flush();
    /// The writer, once an event made it; null before.
    EventFileWriter* Writer() const { return m_writer.get(); }

private:
    std::filesystem::path m_folder;
    std::unique_ptr<EventFileWriter> m_writer;
};

/// Our local sink in the role of the app-analytics SDK: a default app that exists only once the
/// start-up check has found the folder usable. The check runs on a thread of its own (it touches
/// the disk); the app it makes is published to the main thread with release/acquire ordering.
class AppAnalytics {
public:
    /// The SDK of the current runtime, writing under <data folder>/Analytics.
    static AppAnalytics& Current();

    AppAnalytics() = default;
    explicit AppAnalytics(std::filesystem::path folder) : m_folder(std::move(folder)) {}
    ~AppAnalytics();
    AppAnalytics(const AppAnalytics&) = delete;
    AppAnalytics& operator=(const AppAnalytics&) = delete;

    /// The default app; null until a check has found the folder usable. Any thread.
    AnalyticsApp* DefaultApp() const { return m_app.load(std::memory_order_acquire); }
    /// Checks the folder on another thread and calls `done` there with the status; the default
    /// app exists before `done` runs when the status is Available.
    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done);
    /// Waits for a running check.
    void WaitForCheck();
    const std::filesystem::path& Folder() const { return m_folder; }

private:
    DependencyStatus Check() const;

    std::filesystem::path m_folder;
    std::unique_ptr<AnalyticsApp> m_ownedApp; ///< made by the check thread, read after publication
    std::atomic<AnalyticsApp*> m_app{nullptr};
    std::thread m_check;
};

} // namespace Lumet::SDK
