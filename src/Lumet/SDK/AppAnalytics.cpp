/*
 * Checks whether the analytics folder can be used, and makes the app that writes events there only
 * if it can. CheckAndFixDependenciesAsync runs Check on its own thread, builds the app, publishes
 * its pointer and then calls back. Once made, the app stays until the AppAnalytics object goes, so
 * pointers from DefaultApp remain valid across later checks. At most one check thread exists at a
 * time, and it is joined before a new one starts and on destruction.
 */
#include "Lumet/SDK/AppAnalytics.h"

#include "Engine/Core/RuntimeLocal.h"
#include "Engine/Platform/DataFolder.h"

#include <nlohmann/json.hpp>
#include <system_error>
#include <unistd.h>

namespace Lumet::SDK {

const char* DependencyStatusName(DependencyStatus status) {
    switch (status) {
    case DependencyStatus::Available:
        return "Available";
    case DependencyStatus::UnavailableDisabled:
        return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid:
        return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing:
        return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission:
        return "UnavailablePermission";
    case DependencyStatus::UnavailableOther:
        return "UnavailableOther";
    }
    // Reached by a value outside the enumerators, which a cast from int can produce.
    return "UnavailableOther";
}

AnalyticsApp::AnalyticsApp(std::filesystem::path folder) : m_folder(std::move(folder)) {}

void AnalyticsApp::LogEvent(const std::string& name,
                            const std::vector<std::pair<std::string, std::string>>& params) {
    nlohmann::ordered_json line;
    line["event"] = name;
    line["params"] = nlohmann::ordered_json::object();
    for (const auto& [key, value] : params)
        line["params"][key] = value;
    if (!m_writer) m_writer = std::make_unique<EventFileWriter>(m_folder / FILE_NAME);
    // The dump is compact and escapes newlines inside strings, so an event stays on one line;
    // bytes that are not valid UTF-8 are replaced instead of making dump throw.
    m_writer->Write(line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

void AnalyticsApp::Flush() {
    if (m_writer) m_writer->Flush();
}

AppAnalytics& AppAnalytics::Current() {
    AppAnalytics& sdk = Engine::RuntimeLocal<AppAnalytics>::Get();
    if (sdk.m_folder.empty()) sdk.m_folder = Engine::DataFolder::Path() / "Analytics";
    return sdk;
}

AppAnalytics::~AppAnalytics() {
    // The thread uses this object's members, and destroying a std::thread that is still joinable
    // ends the program.
    WaitForCheck();
}

void AppAnalytics::WaitForCheck() {
    if (m_check.joinable()) m_check.join();
}

void AppAnalytics::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
    // Assigning over a joinable std::thread would end the program, so a second call blocks until
    // the first check is done. For the same reason `done` must not call back into here or
    // WaitForCheck: the thread would be joining itself.
    WaitForCheck();
    m_check = std::thread([this, done = std::move(done)] {
        DependencyStatus status = DependencyStatus::Available;
        // An existing app is kept and reported as Available without looking at the disk again.
        if (!m_app.load(std::memory_order_acquire)) {
            status = Check();
            if (status == DependencyStatus::Available) {
                m_ownedApp = std::make_unique<AnalyticsApp>(m_folder);
                m_app.store(m_ownedApp.get(), std::memory_order_release);
            }
        }
        if (done) done(status);
    });
}

DependencyStatus AppAnalytics::Check() const {
    // Nothing is made here: the folder comes with the first event, so a run that sends none
    // leaves no trace.
    if (m_folder.empty()) return DependencyStatus::UnavailableMissing;
    std::error_code ec;
    std::filesystem::path probe = m_folder;
    if (std::filesystem::exists(probe, ec)) {
        if (!std::filesystem::is_directory(probe, ec)) return DependencyStatus::UnavailableInvalid;
    } else {
        // The folder may still have to be created, so its parent is tested instead: for
        // data/Analytics not yet made, data must be a directory that can be written and searched.
        probe = m_folder.parent_path();
        if (!std::filesystem::is_directory(probe, ec)) return DependencyStatus::UnavailableMissing;
    }
    if (::access(probe.c_str(), W_OK | X_OK) != 0) return DependencyStatus::UnavailablePermission;
    return DependencyStatus::Available;
}

} // namespace Lumet::SDK
