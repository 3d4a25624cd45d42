#include "App/ProfileCommand.h"

#include "App/GameBoot.h"

#include "Engine/Backend/Headless/HeadlessBackend.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Platform/DataFolder.h"
#include "Engine/Platform/DataFolderLock.h"
#include "Engine/Platform/PreferenceStore.h"
#include "Varkoss/Progress/PlayerCodec.h"
#include "Varkoss/Progress/PlayerDataManager.h"
#include "Varkoss/Progress/PlayerLimits.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace App {

namespace {

using Varkoss::Player;

// Longest profile file read; a real one is a few kilobytes, the largest the limits allow
// some tens of kilobytes.
constexpr size_t MAX_PROFILE_FILE_BYTES = 1u << 20;

// The settings tables are reached through managers that live on scene objects, so a command run
// outside the game brings a headless runtime of its own.
std::unique_ptr<Engine::Runtime> RuntimeIfNone() {
    if (Engine::Runtime::TryCurrent()) return nullptr;
    return std::make_unique<Engine::Runtime>(std::make_unique<Engine::HeadlessBackend>());
}

// One compact value: arrays with ", " as in the shipped profile files; bad UTF-8 in a loaded
// name is shown replaced rather than failing the dump.
std::string Compact(const nlohmann::ordered_json& value) {
    if (!value.is_array())
        return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    std::string text = "[";
    for (size_t i = 0; i < value.size(); ++i)
        text += (i ? ", " : "") + Compact(value[i]);
    return text + "]";
}

std::string Format(const nlohmann::ordered_json& profile) {
    std::string text = "{\n";
    size_t i = 0;
    for (const auto& [name, value] : profile.items())
        text += "  " + nlohmann::ordered_json(name).dump() + ": " + Compact(value) +
                (++i < profile.size() ? ",\n" : "\n");
    return text + "}\n";
}

// Reads at most `cap` bytes whatever the file is (a device or a pipe reports no size), and
// tells a directory apart from a file too large.
bool ReadCapped(const std::string& file, size_t cap, std::string& text, std::string& error) {
    const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot read " + file + ": " + std::strerror(errno);
        return false;
    }
    struct stat info {};
    if (fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        close(fd);
        error = file + " is a directory";
        return false;
    }
    text.clear();
    char buffer[65536];
    for (;;) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            error = "cannot read " + file + ": " + std::strerror(errno);
            close(fd);
            return false;
        }
        if (got == 0) break;
        text.append(buffer, static_cast<size_t>(got));
        if (text.size() > cap) {
            close(fd);
            error = file + " is not a profile file (more than " + std::to_string(cap >> 10) + " KiB)";
            return false;
        }
    }
    close(fd);
    return true;
}

struct FieldPresence {
    const nlohmann::json& json;
    std::string missing;
    template <class T> void operator()(const char* name, const T&) {
        if (missing.empty() && !json.contains(name)) missing = std::string("missing field \"") + name + "\"";
    }
};

// A loaded file names every field: one left out would silently reset it to the new-profile value.
std::string MissingField(const nlohmann::json& json) {
    FieldPresence names{json, {}};
    Player().VisitFields(names);
    return names.missing;
}

Engine::DataFolderLock LockDataFolder(Engine::DataFolderLock::Mode mode, std::ostream& err) {
    std::string error;
    auto lock = Engine::DataFolderLock::Acquire(Engine::DataFolder::Path(), mode, error);
    if (!lock.Held()) err << "varkoss: " << error << "\n";
    return lock;
}

// A command says what went wrong in its own one line: the log's lines on the way stay off stderr.
struct QuietLog {
    Engine::LogType previous = Engine::Log::StderrLevel();
    QuietLog() { Engine::Log::SetStderrLevel(Engine::LogType::Exception); }
    ~QuietLog() { Engine::Log::SetStderrLevel(previous); }
};

// The dump reads the store and the profile read-only for its own run only.
struct ReadOnlyRun {
    ReadOnlyRun() {
        Engine::PreferenceStore::SetSharedAccess(Engine::PreferenceStore::Access::ReadOnly);
        Varkoss::PlayerDataManager::Instance()->SetReadOnly(true);
    }
    ~ReadOnlyRun() {
        Varkoss::PlayerDataManager::Instance()->SetReadOnly(false);
        Engine::PreferenceStore::CloseShared();
        Engine::PreferenceStore::SetSharedAccess(Engine::PreferenceStore::Access::ReadWrite);
    }
};

} // namespace

int RunProfileDump(std::ostream& out, std::ostream& err) {
    const auto lock = LockDataFolder(Engine::DataFolderLock::Mode::Shared, err);
    if (!lock.Held()) return 1;
    const auto runtime = RuntimeIfNone();
    GameBoot::RegisterAllTypes();
    QuietLog quiet;
    ReadOnlyRun readOnly;
    Varkoss::PlayerDataManager& manager = *Varkoss::PlayerDataManager::Instance();
    const Player& profile = manager.PlayerInfo();
    using State = Varkoss::PlayerDataManager::LoadState;
    if (manager.GetLoadState() == State::StoreFailed) {
        err << "varkoss: " << manager.LoadProblem() << "\n";
        return 1;
    }
    out << Format(Varkoss::PlayerCodec::ToJson(profile));
    if (manager.GetLoadState() == State::Unreadable) {
        err << "varkoss: the saved profile could not be read (" << manager.LoadProblem()
            << "); shown is a new profile, and the saved value is left as it is\n";
        return 1;
    }
    return 0;
}

int RunProfileLoad(const std::string& file, std::ostream& out, std::ostream& err) {
    std::string text, error;
    if (!ReadCapped(file, MAX_PROFILE_FILE_BYTES, text, error)) {
        err << "varkoss: " << error << "\n";
        return 2;
    }
    const auto json = nlohmann::json::parse(text, nullptr, false);
    std::unique_ptr<Player> player;
    if (json.is_discarded())
        error = "not valid JSON";
    else if (!json.is_object())
        error = "a profile is a JSON object of its fields";
    else if (error = MissingField(json); error.empty())
        player = Varkoss::PlayerCodec::FromJson(json, error);
    const auto lock =
        player ? LockDataFolder(Engine::DataFolderLock::Mode::Exclusive, err) : Engine::DataFolderLock();
    if (player && !lock.Held()) return 1;
    QuietLog quiet;
    const auto runtime = RuntimeIfNone();
    GameBoot::RegisterAllTypes();
    if (player) error = Varkoss::PlayerLimits::CheckForLoad(*player);
    if (!player || !error.empty()) {
        err << "varkoss: " << file << ": " << error << "; nothing saved\n";
        return 2;
    }
    Varkoss::PlayerDataManager& manager = *Varkoss::PlayerDataManager::Instance();
    if (!manager.ReplacePlayerData(*player)) {
        const std::string why = manager.GetLoadState() == Varkoss::PlayerDataManager::LoadState::StoreFailed
                                    ? manager.LoadProblem()
                                    : "the store did not take the write";
        err << "varkoss: the profile could not be saved (" << why << ")\n";
        return 1;
    }
    if (!manager.KeptAsideKey().empty())
        out << "the saved profile could not be read; it is kept under the key \"" << manager.KeptAsideKey()
            << "\" in " << Engine::PreferenceStore::Shared().DbPath() << "\n";
    out << "profile saved from " << file << "\n";
    return 0;
}

} // namespace App
