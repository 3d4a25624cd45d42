/*
 * Chooses and owns the analytics implementation and supplies the identity values that events
 * carry. All of it lives in one State per runtime, filled lazily as each value is first asked for.
 * First-launch values come from the preference store and are written there when missing; times
 * pass through Now, so a replaced clock affects them all.
 */
#include "Lumet/Analysis/AnalysisManager.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/RuntimeLocal.h"
#include "Engine/Platform/PreferenceStore.h"
#include "Lumet/Analysis/AnalysisDebug.h"
#include "Lumet/Analysis/AnalysisInstance.h"
#include "Lumet/SDK/SDKSetting.h"

#include <ctime>
#include <memory>
#include <optional>

#ifndef LUMET_APP_VERSION
// Used when the build defines no version of its own.
#define LUMET_APP_VERSION "0.0.0"
#endif

namespace Lumet::Analysis {

namespace {

struct State {
    std::optional<bool> enable;
    std::unique_ptr<AnalysisBase> instance;
    // Which kind instance is, so that Instance() can tell when the enable switch no longer matches
    // it.
    bool instanceSends = false;
    std::optional<std::string> userID;
    // The stored first-launch values, read once a run: every event carries them.
    std::optional<std::string> registerTime;
    std::optional<std::string> registerVersion;
    AnalysisManager::Clock clock;

    // Gives the active implementation its End call when the state is destroyed.
    ~State() {
        if (instance) instance->End();
    }
};

State& Current() {
    return Engine::RuntimeLocal<State>::Get();
}

std::chrono::system_clock::time_point Now() {
    State& state = Current();
    return state.clock ? state.clock() : std::chrono::system_clock::now();
}

constexpr int CHINA_OFFSET_HOURS = 8;

} // namespace

// A switch of EnableAnalysis ends and destroys the old object, so callers should ask again each
// time and not keep the pointer.
AnalysisBase* AnalysisManager::Instance() {
    State& state = Current();
    const bool sends = EnableAnalysis();
    if (state.instance && state.instanceSends == sends) return state.instance.get();
    if (state.instance) state.instance->End();
    AnalysisDebug::Log("Analysis Init.");
    if (sends) {
        state.instance = std::make_unique<AnalysisInstance>();
        AnalysisDebug::Log("Analysis uses AnalysisInstance.");
    } else {
        state.instance = std::make_unique<AnalysisBase>();
        AnalysisDebug::Log("Analysis uses AnalysisBase (silent).");
    }
    // Set before Init, so a call to Instance() from within Init would find this object and not
    // build another.
    state.instanceSends = sends;
    state.instance->Init();
    return state.instance.get();
}

bool AnalysisManager::EnableAnalysis() {
    State& state = Current();
    if (!state.enable) {
        // A missing setting counts as enabled. The answer is cached, so later changes to the
        // setting are not seen; SetEnableAnalysis still takes effect.
        auto setting = SDK::SDKSetting::Ins();
        state.enable = setting ? setting->EnableAnalysis : true;
    }
    return *state.enable;
}

void AnalysisManager::SetEnableAnalysis(bool enable) {
    Current().enable = enable;
}

std::string AnalysisManager::UserID() {
    State& state = Current();
    if (!state.userID) state.userID = Engine::PreferenceStore::Shared().DeviceId();
    return *state.userID;
}

std::string AnalysisManager::RegisterTime() {
    State& state = Current();
    if (state.registerTime) return *state.registerTime;
    Engine::PreferenceStore& prefs = Engine::PreferenceStore::Shared();
    std::string time = prefs.GetString(FIRST_LAUNCH_TIME_KEY);
    // An empty stored value counts as no first launch yet.
    if (time.empty()) {
        time = FormatTime(Now(), CHINA_OFFSET_HOURS, "%Y%m%d");
        // Kept for the run only once it is stored, so a failed write is tried again.
        if (!prefs.SetString(FIRST_LAUNCH_TIME_KEY, time)) return time;
    }
    state.registerTime = time;
    return time;
}

std::string AnalysisManager::RegisterVersion() {
    State& state = Current();
    if (state.registerVersion) return *state.registerVersion;
    Engine::PreferenceStore& prefs = Engine::PreferenceStore::Shared();
    std::string version = prefs.GetString(FIRST_LAUNCH_VERSION_KEY);
    if (version.empty()) {
        version = AppVersion();
        // As with the time, a version that could not be stored is returned but not cached, so the
        // next call tries the store again.
        if (!prefs.SetString(FIRST_LAUNCH_VERSION_KEY, version)) return version;
    }
    state.registerVersion = version;
    return version;
}

std::string AnalysisManager::EventTime() {
    return FormatTime(Now(), CHINA_OFFSET_HOURS, "%Y%m%d-%H%M%S");
}

std::string AnalysisManager::AnalysisUserID() {
    // The two dates use different offsets: a first launch at 20:00 UTC on 31 January 2024 gives
    // "_20240201+20240131-200000" after the user id.
    return UserID() + "_" + RegisterTime() + "+" + FormatTime(Now(), 0, "%Y%m%d-%H%M%S");
}

std::string AnalysisManager::AppVersion() {
    return LUMET_APP_VERSION;
}

void AnalysisManager::SetClock(Clock clock) {
    Current().clock = std::move(clock);
}

std::string AnalysisManager::FormatTime(std::chrono::system_clock::time_point time, int offsetHours,
                                        const char* format) {
    // The offset is added to the moment itself and the result is read as UTC, so the device's time
    // zone plays no part.
    const std::time_t shifted = std::chrono::system_clock::to_time_t(time + std::chrono::hours(offsetHours));
    std::tm parts{};
    gmtime_r(&shifted, &parts);
    char text[64];
    const size_t n = std::strftime(text, sizeof text, format, &parts);
    // strftime returns 0 when the result does not fit the 64 bytes, which gives an empty string.
    return std::string(text, n);
}

} // namespace Lumet::Analysis
