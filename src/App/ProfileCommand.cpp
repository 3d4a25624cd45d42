#include "App/ProfileCommand.h"

#include "App/GameBoot.h"

#include "Engine/Backend/Headless/HeadlessBackend.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Platform/PreferenceStore.h"
#include "Varkoss/Progress/BaseItem.h"
#include "Varkoss/Progress/PlayerCodec.h"
#include "Varkoss/Progress/PlayerDataManager.h"

#include <fstream>
#include <memory>
#include <set>
#include <sstream>

namespace App {

namespace {

using Varkoss::Player;

// Longest profile file read; a real one is a few kilobytes.
constexpr std::streamoff MAX_PROFILE_FILE_BYTES = 16 << 20;

// The settings tables are reached through managers that live on scene objects, so a command run
// outside the game brings a headless runtime of its own.
std::unique_ptr<Engine::Runtime> RuntimeIfNone() {
    if (Engine::Runtime::TryCurrent()) return nullptr;
    return std::make_unique<Engine::Runtime>(std::make_unique<Engine::HeadlessBackend>());
}

bool StoreUsable(std::ostream& err) {
    if (Engine::PreferenceStore::Shared().IsOpen()) return true;
    err << "varkoss: cannot open the preference store " << Engine::PreferenceStore::Shared().DbPath() << "\n";
    return false;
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

// Values the game itself can never produce and would misbehave on; the codec has already
// refused wrong types, 32-bit overflow, a level below 1 and volumes outside 0..1.
std::string CheckValues(const Player& p) {
    const std::pair<const char*, int> counters[] = {
        {"exp", p.exp.Value()},
        {"gold", p.gold.Value()},
        {"diamond", p.diamond.Value()},
        {"engineModule", p.engineModule.Value()},
        {"armingModule", p.armingModule.Value()},
        {"toolCase", p.toolCase.Value()},
    };
    for (const auto& [name, value] : counters)
        if (value < 0) return std::string(name) + ": " + std::to_string(value) + " is below 0";
    const std::pair<const char*, const std::vector<int>*> slots[] = {{"turretsType", &p.turretsType},
                                                                     {"skillsType", &p.skillsType}};
    for (const auto& [name, list] : slots)
        for (size_t i = 0; i < list->size(); ++i)
            if ((*list)[i] < 0)
                return std::string(name) + "[" + std::to_string(i) + "]: a kind is 0 (empty) or above";
    const std::pair<const char*, const std::vector<std::pair<int, int>>*> owned[] = {
        {"ownedCarList", &p.ownedCarList},
        {"ownedTurretList", &p.ownedTurretList},
        {"ownedSkillList", &p.ownedSkillList}};
    for (const auto& [name, list] : owned) {
        std::set<int> seen;
        for (size_t i = 0; i < list->size(); ++i) {
            const auto [kind, level] = (*list)[i];
            const std::string where = std::string(name) + "[" + std::to_string(i) + "]";
            if (level < 1) return where + ": an owned level starts at 1";
            if (!seen.insert(kind).second)
                return where + ": kind " + std::to_string(kind) + " is listed twice";
        }
    }
    std::set<int> items;
    for (size_t i = 0; i < p.itemList.size(); ++i) {
        const auto& item = p.itemList[i];
        const std::string where = "itemList[" + std::to_string(i) + "]";
        if (item.id >= static_cast<int>(Varkoss::BaseItem::Gold) &&
            item.id <= static_cast<int>(Varkoss::BaseItem::ToolCase))
            return where + ": item " + std::to_string(item.id) + " is a currency, kept in its own field";
        if (item.num < 0) return where + ": a count is 0 or above";
        if (!items.insert(item.id).second)
            return where + ": item " + std::to_string(item.id) + " is listed twice";
    }
    return {};
}

} // namespace

int RunProfileDump(std::ostream& out, std::ostream& err) {
    const auto runtime = RuntimeIfNone();
    GameBoot::RegisterAllTypes();
    if (!StoreUsable(err)) return 1;
    const Player& profile = Varkoss::PlayerDataManager::Instance()->PlayerInfo();
    out << Format(Varkoss::PlayerCodec::ToJson(profile));
    return 0;
}

int RunProfileLoad(const std::string& file, std::ostream& out, std::ostream& err) {
    const auto runtime = RuntimeIfNone();
    GameBoot::RegisterAllTypes();
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        err << "varkoss: cannot read " << file << "\n";
        return 2;
    }
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < 0 || size > MAX_PROFILE_FILE_BYTES) {
        err << "varkoss: " << file << " is not a profile file (too large)\n";
        return 2;
    }
    in.seekg(0);
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    const auto player = Varkoss::PlayerCodec::FromJsonText(text.str(), error);
    if (player) error = CheckValues(*player);
    if (!player || !error.empty()) {
        err << "varkoss: " << file << ": " << error << "; nothing saved\n";
        return 2;
    }
    if (!StoreUsable(err)) return 1;
    if (!Varkoss::PlayerDataManager::Instance()->ReplacePlayerData(*player)) {
        err << "varkoss: the profile could not be saved\n";
        return 1;
    }
    out << "profile saved from " << file << "\n";
    return 0;
}

} // namespace App
