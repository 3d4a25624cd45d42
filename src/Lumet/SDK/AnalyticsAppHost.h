#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Object.h"
#include "Lumet/SDK/AppAnalytics.h"

#include <atomic>
#include <string>
#include <utility>
#include <vector>

namespace Lumet::SDK {

/// Hosts the app-analytics SDK's default app. At creation it takes the default app as it is
/// (none on a fresh start) and starts the SDK's start-up check, which completes on another
/// thread: the app it finds is published through an atomic, so the main thread reads either
/// none or the finished app. Events logged while the check runs are held (a bounded few) and
/// sent once it succeeds, so the launch event is not lost to the check's delay.
class AnalyticsAppHost : public Engine::Component {
public:
    using Params = std::vector<std::pair<std::string, std::string>>;
    /// Events held while the check runs, at most.
    static constexpr size_t MAX_HELD = 256;

    /// The host, or null before one was made.
    static AnalyticsAppHost* Instance() { return s_instance.Get(); }
    /// The host; made on a new child object of `parent` when there is none yet.
    static AnalyticsAppHost* EnsureUnder(Engine::SceneObject& parent);

    /// The SDK's default app once it is ready; null before. Main thread.
    AnalyticsApp* app() const { return m_app.load(std::memory_order_acquire); }
    /// True while the start-up check has not completed.
    bool CheckPending() const { return m_status.load(std::memory_order_acquire) < 0; }

    /// Logs the event to the app when it is ready, holds it while the check runs, and drops it
    /// when the check found the SDK unavailable.
    void LogEvent(const std::string& eventID, Params params);

    int ExecutionOrder() const override { return -9000; }
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    /// Main thread: reports a failed check once and sends what was held once the app is ready.
    void Settle();

    static inline Engine::Ref<AnalyticsAppHost> s_instance;
    AppAnalytics* m_sdk = nullptr;
    std::atomic<AnalyticsApp*> m_app{nullptr};
    std::atomic<int> m_status{-1}; ///< the DependencyStatus, -1 while pending
    bool m_failureReported = false;
    std::vector<std::pair<std::string, Params>> m_held;
};

} // namespace Lumet::SDK
