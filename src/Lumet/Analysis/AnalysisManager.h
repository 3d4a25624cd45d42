#pragma once
#include "Lumet/Analysis/AnalysisBase.h"

#include <chrono>
#include <functional>
#include <string>

namespace Lumet::Analysis {

/// The game's one way to analytics: `AnalysisManager::Instance()->Event(id, {name, value, …})`.
/// One state per runtime: the implementation (made at first use: the sending one while
/// EnableAnalysis, else the silent base), the cached user id and the clock.
class AnalysisManager {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    /// The active implementation, made (and initialised) at first use.
    static AnalysisBase* Instance();

    /// From SDKSetting's EnableAnalysis unless set here first. Switching it after the first use
    /// changes the implementation at the next Instance().
    static bool EnableAnalysis();
    static void SetEnableAnalysis(bool enable);

    /// The device's unique identifier, read once.
    static std::string UserID();
    /// The preference "FirstLaunchTime" ("yyyyMMdd", UTC+8), stored at the first call ever; read
    /// once a run.
    static std::string RegisterTime();
    /// The preference "FirstLaunchVersion", stored at the first call ever.
    static std::string RegisterVersion();
    /// Now, UTC+8, "yyyyMMdd-HHmmss".
    static std::string EventTime();
    /// UserID + "_" + RegisterTime + "+" + now in UTC, "yyyyMMdd-HHmmss".
    static std::string AnalysisUserID();
    /// The application's version text.
    static std::string AppVersion();

    /// Replaces the wall clock for this runtime (tests); null puts the system clock back.
    static void SetClock(Clock clock);
    /// `format` (strftime) of the time at an offset of `offsetHours` from UTC.
    static std::string FormatTime(std::chrono::system_clock::time_point time, int offsetHours,
                                  const char* format);

    static constexpr const char* FIRST_LAUNCH_TIME_KEY = "FirstLaunchTime";
    static constexpr const char* FIRST_LAUNCH_VERSION_KEY = "FirstLaunchVersion";
};

} // namespace Lumet::Analysis
