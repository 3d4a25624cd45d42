/*
 * Reports the first thing that would keep a battle from running as one line of text, with an empty
 * string meaning success. CheckSettings goes from the assets folder to the layers file, then loads
 * the tables, checks that their lists hold rows, and last follows the references between them.
 * Each stage leans on the ones before it: once loading has passed, the table pointers are used
 * with no further null check. SettingsUsable turns the answer into a yes or no for the commands
 * and prints the line.
 */
#include "App/SettingsCheck.h"

#include "App/GameBoot.h"
#include "Engine/Core/Log.h"
#include "Engine/Resources/Resources.h"
#include "Varkoss/Battle/ClassicMode.h"
#include "Varkoss/Data/BulletSetting.h"
#include "Varkoss/Data/CarSetting.h"
#include "Varkoss/Data/EnemySetting.h"
#include "Varkoss/Data/GameSetting.h"
#include "Varkoss/Data/LevelSetting.h"
#include "Varkoss/Data/ParamText.h"
#include "Varkoss/Data/PlayerLevelSetting.h"
#include "Varkoss/Data/ShootSetting.h"
#include "Varkoss/Data/TurretSetting.h"
#include "Varkoss/Data/WaveSetting.h"

#include <filesystem>
#include <memory>
#include <ostream>

namespace App {
namespace {

// Loads a table the way the game will, on its own copy, and keeps the loader's first complaint
// (it names the file and the field) instead of letting it reach stderr: the caller prints one line.
template <class T> std::shared_ptr<T> LoadTable(std::string& error) {
    const std::string path = T::Resource.ResPath;
    std::string first;
    // The callback holds a reference to the local string above, so it must be unsubscribed before
    // this function returns. Only the first message at Error or higher is kept, and later ones are
    // dropped.
    const int id = Engine::Log::Subscribe([&first](Engine::LogType type, std::string_view message) {
        if (type >= Engine::LogType::Error && first.empty()) first = message;
    });
    // The level is process-wide, so it is saved here and put back as soon as the load is over;
    // otherwise later errors of the run would stay off stderr.
    const Engine::LogType stderrLevel = Engine::Log::StderrLevel();
    Engine::Log::SetStderrLevel(Engine::LogType::Exception);
    auto table = Engine::Resources::Load<T>(path);
    if (table) table->Init();
    Engine::Log::SetStderrLevel(stderrLevel);
    Engine::Log::Unsubscribe(id);
    // Many tables share one error string, and the earliest failure wins because a filled string is
    // not overwritten. When the loader logged nothing, the fallback names the JSON file expected
    // under the resource root.
    if (!table && error.empty())
        error = !first.empty() ? first
                               : path + ": missing (no file " +
                                     (Engine::Resources::Root() / (path + ".json")).string() + ")";
    return table;
}

// Fails a table that loaded but has nothing in it, with a line such as "Setting/WaveSetting: field
// 'waveList': no rows". Works on any container with empty(), and leaves error alone on success.
template <class List>
bool Rows(const List& list, const std::string& table, const char* field, std::string& error) {
    if (!list.empty()) return true;
    error = table + ": field '" + field + "': no rows";
    return false;
}

// The physics layers the game's templates and searches name.
std::string CheckLayers() {
    const char* path = "Setting/Layers";
    const auto file = Engine::Resources::Locate(path, {".json"});
    if (!file)
        return std::string(path) + ": missing (no file " +
               (Engine::Resources::Root() / "Setting/Layers.json").string() + ")";
    std::string first;
    const int id = Engine::Log::Subscribe([&first](Engine::LogType type, std::string_view message) {
        if (type >= Engine::LogType::Error && first.empty()) first = message;
    });
    const Engine::LogType stderrLevel = Engine::Log::StderrLevel();
    Engine::Log::SetStderrLevel(Engine::LogType::Exception);
    const auto json = Engine::Resources::ReadJsonFile(*file, path);
    Engine::Log::SetStderrLevel(stderrLevel);
    Engine::Log::Unsubscribe(id);
    if (!json) return first;
    // A JSON root that is not an object has no entry to find, so the refusal below covers that
    // case as well as a missing or wrongly typed field.
    const auto layers = json->find("layers");
    if (layers == json->end() || !layers->is_object())
        return std::string(path) + ": field 'layers': expected an object of number to name";
    for (const char* name : {"Player", "Enemy", "StaticEnemy", "AirEnemy", "StaticObstacle", "Bullet"}) {
        bool named = false;
        // The name is the value of an entry and its number is the key, so the values are searched
        // and the numbers are not checked. The is_string test must come first, because
        // get<std::string> throws on any other type.
        for (const auto& [key, value] : layers->items())
            named = named || (value.is_string() && value.get<std::string>() == name);
        if (!named) return std::string(path) + ": field 'layers': no layer named '" + name + "'";
    }
    return {};
}

} // namespace

std::string CheckSettings() {
    std::error_code ec;
    const auto& root = Engine::Resources::Root();
    // The error_code overload makes a missing or unreadable folder a plain false instead of an
    // exception.
    if (!std::filesystem::is_directory(root, ec))
        return "no assets folder at " + root.string() + " (VARKOSS_ASSETS names another)";
    // Comes before any table is loaded. SimBattle::Run makes the same call again for each battle,
    // so it has to stand being repeated.
    GameBoot::RegisterAllTypes();
    std::string error = CheckLayers();
    if (!error.empty()) return error;
    const auto game = LoadTable<Varkoss::GameSetting>(error);
    const auto cars = LoadTable<Varkoss::CarSetting>(error);
    const auto turrets = LoadTable<Varkoss::TurretSetting>(error);
    const auto levels = LoadTable<Varkoss::LevelSetting>(error);
    const auto waves = LoadTable<Varkoss::WaveSetting>(error);
    const auto enemies = LoadTable<Varkoss::EnemySetting>(error);
    const auto bullets = LoadTable<Varkoss::BulletSetting>(error);
    const auto shoots = LoadTable<Varkoss::ShootSetting>(error);
    const auto playerLevels = LoadTable<Varkoss::PlayerLevelSetting>(error);
    // All the tables are attempted before this test, which reports the first that failed in the
    // order above. Past this point every pointer is non-null, which the dereferences below need.
    if (!error.empty()) return error;
    if (!Rows(cars->carList, "Setting/CarSetting", "carList", error) ||
        !Rows(turrets->turretList, "Setting/TurretSetting", "turretList", error) ||
        !Rows(levels->levelList, "Setting/LevelSetting", "levelList", error) ||
        !Rows(waves->waveList, "Setting/WaveSetting", "waveList", error) ||
        !Rows(enemies->enemyList, "Setting/EnemySetting", "enemyList", error) ||
        !Rows(bullets->bulletList, "Setting/BulletSetting", "bulletList", error) ||
        !Rows(shoots->shootList, "Setting/ShootSetting", "shootList", error) ||
        !Rows(playerLevels->playerLevelList, "Setting/PlayerLevelSetting", "playerLevelList", error))
        return error;
    // The new player's car and turret must exist at level 1; having the type at some higher level
    // only is not enough.
    if (!cars->GetCarByTypeAndLevel(game->initalCar, 1))
        return "Setting/GameSetting: field 'initalCar': car " + std::to_string(game->initalCar) +
               " has no level 1 in Setting/CarSetting";
    if (!turrets->GetTurretByTypeAndLevel(game->initalTurret, 1))
        return "Setting/GameSetting: field 'initalTurret': turret " + std::to_string(game->initalTurret) +
               " has no level 1 in Setting/TurretSetting";
    for (size_t i = 0; i < levels->levelList.size(); ++i) {
        const Varkoss::LevelData& level = levels->levelList[i];
        // Opens a quoted field path that each message below closes. For the third row, an unknown
        // wave 17 reads "Setting/LevelSetting: field 'levelList[2].waves': wave 17 is not in
        // Setting/WaveSetting". The index is the row's position counted from zero, not the level's
        // id.
        const std::string where = "Setting/LevelSetting: field 'levelList[" + std::to_string(i) + "].";
        const auto ids = level.WaveIDs();
        if (ids.empty()) return where + "waves': level " + std::to_string(level.id) + " has no waves";
        for (int id : ids)
            if (!waves->GetWave(id))
                return where + "waves': wave " + std::to_string(id) + " is not in Setting/WaveSetting";
        const std::string map = Varkoss::ClassicMode::MAP_PATH + std::to_string(level.mapID);
        // Only the presence of the template file is tested here; its content is not read.
        if (!Engine::Resources::Locate(map, {".json"})) return where + "mapID': no map template " + map;
    }
    for (size_t i = 0; i < waves->waveList.size(); ++i) {
        const Varkoss::WaveData& wave = waves->waveList[i];
        const std::string where = "Setting/WaveSetting: field 'waveList[" + std::to_string(i) + "].";
        // A wave whose enemy list parses to nothing passes, since there is no id to look up. The
        // boss id is looked at only when the row is marked as a boss wave, so other rows may hold
        // any number there.
        for (int id : Varkoss::ParamText::ParseIntList(wave.enemy))
            if (!enemies->GetDataByID(id))
                return where + "enemy': enemy " + std::to_string(id) + " is not in Setting/EnemySetting";
        if (wave.isBossWave && !enemies->GetDataByID(wave.bossID))
            return where + "bossID': enemy " + std::to_string(wave.bossID) +
                   " is not in Setting/EnemySetting";
    }
    return {};
}

bool SettingsUsable(std::ostream& err) {
    const std::string error = CheckSettings();
    if (error.empty()) return true;
    err << "varkoss: cannot start: " << error << "\n";
    return false;
}

} // namespace App
