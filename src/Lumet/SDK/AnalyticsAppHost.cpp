/*
 * Connects event logging on the main thread to an analytics app that may appear only after a check
 * on another thread. Awake starts the check, whose callback writes nothing but two atomics;
 * Settle, run from Update, LogEvent and OnDestroy, then acts on the result. The held events and
 * the failure flag stay with the main thread, so they need no lock.
 */
#include "Lumet/SDK/AnalyticsAppHost.h"

#include "Engine/Core/Runtime.h"
#include "Engine/Core/SceneObject.h"
#include "Lumet/SDK/SDKDebug.h"

namespace Lumet::SDK {

AnalyticsAppHost* AnalyticsAppHost::EnsureUnder(Engine::SceneObject& parent) {
    if (AnalyticsAppHost* host = Instance()) return host;
    Engine::SceneObject* obj = parent.GetRuntime().CreateObject("AnalyticsAppHost", &parent);
    return obj->AddComponent<AnalyticsAppHost>();
}

void AnalyticsAppHost::Awake() {
    s_instance = this;
    m_sdk = &AppAnalytics::Current();
    // An app left by an earlier check in this runtime is usable at once: LogEvent writes straight
    // to it even while the new check is pending.
    m_app.store(m_sdk->DefaultApp(), std::memory_order_release);
    m_sdk->CheckAndFixDependenciesAsync([this](DependencyStatus status) {
        // On the check's thread: publish, nothing else (the log belongs to the main thread).
        if (status == DependencyStatus::Available)
            m_app.store(m_sdk->DefaultApp(), std::memory_order_release);
        // Stored after the app, so that a reader who sees Available here also sees the app
        // pointer; Settle relies on this when it empties the held events.
        m_status.store(static_cast<int>(status), std::memory_order_release);
    });
}

void AnalyticsAppHost::Update() {
    Settle();
}

void AnalyticsAppHost::OnDestroy() {
    // The check's callback points at this host: it must be done before the host goes.
    if (m_sdk) m_sdk->WaitForCheck();
    Settle();
    if (s_instance.Get() == this) s_instance.Reset();
}

void AnalyticsAppHost::Settle() {
    const int status = m_status.load(std::memory_order_acquire);
    if (status < 0) return;
    if (status != static_cast<int>(DependencyStatus::Available)) {
        // Update comes through here each frame after a failed check; the flag keeps the error to
        // one line.
        if (!m_failureReported)
            SDKDebug::Error("Analytics", std::string("Could not resolve all dependencies: ") +
                                             DependencyStatusName(static_cast<DependencyStatus>(status)));
        m_failureReported = true;
        m_held.clear();
        return;
    }
    if (m_held.empty()) return;
    if (AnalyticsApp* ready = app()) {
        for (auto& [eventID, params] : m_held)
            ready->LogEvent(eventID, params);
    }
    m_held.clear();
}

void AnalyticsAppHost::LogEvent(const std::string& eventID, Params params) {
    Settle();
    if (AnalyticsApp* ready = app()) {
        ready->LogEvent(eventID, params);
        return;
    }
    if (!CheckPending()) return;
    // The oldest event makes room: with 256 held, the 257th pushes out the first.
    if (m_held.size() >= MAX_HELD) m_held.erase(m_held.begin());
    m_held.emplace_back(eventID, std::move(params));
}

} // namespace Lumet::SDK
