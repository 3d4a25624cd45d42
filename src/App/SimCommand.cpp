/*
 * Plays battles with an autopilot instead of a person and reports each as one JSON line, or cuts
 * one short to save a picture. A command checks the settings, then WithDataFolder picks and locks
 * a data folder, and inside it SimBattle::Run builds a complete runtime, steps the battle and
 * tears everything down again. The data folder and the preference store are process-wide, so the
 * order of setting, locking, closing and resetting them matters.
 */
#include "App/SimCommand.h"

#include "App/Autopilot.h"
#include "App/GameBoot.h"
#include "App/SettingsCheck.h"
#include "Engine/Backend/Headless/HeadlessBackend.h"
#include "Engine/Backend/Sdl/Media.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Platform/DataFolder.h"
#include "Engine/Platform/DataFolderLock.h"
#include "Engine/Platform/PreferenceStore.h"
#include "GameBase/GameMain.h"
#include "GameBase/UI/UIManager.h"
#include "Lumet/Analysis/AnalysisManager.h"
#include "Varkoss/Battle/ClassicMode.h"
#include "Varkoss/Battle/GameController.h"
#include "Varkoss/Data/LevelSetting.h"
#include "Varkoss/Progress/PlayerDataManager.h"
#include "Varkoss/Screens/LobbyUI.h"
#include "Varkoss/Screens/SummaryWindow.h"
#include "Varkoss/Vehicle/CarDock.h"
#include "Varkoss/Vehicle/CreatureSkillModule.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <random>
#include <tuple>
#include <unistd.h>

namespace App {

namespace {

constexpr const char* SIM_FOLDER_PREFIX = "varkoss-sim-";

/// Removes the temporary folders of sims that were killed: the process named in the folder's
/// name is gone and nobody holds its lock.
void RemoveStaleSimFolders(const std::filesystem::path& temp) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(temp, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(SIM_FOLDER_PREFIX, 0) != 0 || !entry.is_directory(ec)) continue;
        const std::string rest = name.substr(std::char_traits<char>::length(SIM_FOLDER_PREFIX));
        // The folder name carries the process id first: "varkoss-sim-1234-987" leaves "1234-987",
        // and atol stops at the dash with 1234. Text that is no number gives 0 and is skipped
        // below.
        const pid_t pid = static_cast<pid_t>(std::atol(rest.c_str()));
        // Signal 0 sends nothing and only asks whether the process exists. Only ESRCH proves it
        // gone; a process of another user gives EPERM and its folder is left alone.
        if (pid <= 0 || pid == getpid() || kill(pid, 0) == 0 || errno != ESRCH) continue;
        std::string error;
        auto lock =
            Engine::DataFolderLock::Acquire(entry.path(), Engine::DataFolderLock::Mode::Exclusive, error);
        // The lock is a second test, since a process id alone does not show who is using the
        // folder.
        if (!lock.Held()) continue;
        lock.Release();
        std::filesystem::remove_all(entry.path(), ec);
    }
}

/// A new folder under the system's temporary folder, removed with the object.
class TempDataFolder {
public:
    TempDataFolder() {
        std::random_device rd;
        const auto temp = std::filesystem::temp_directory_path();
        RemoveStaleSimFolders(temp);
        // The process id is what RemoveStaleSimFolders later reads back, so it must stay directly
        // behind the prefix. The random number tells apart the folders one process makes in turn.
        m_path = temp / (SIM_FOLDER_PREFIX + std::to_string(getpid()) + "-" + std::to_string(rd()));
        std::filesystem::create_directories(m_path);
    }
    ~TempDataFolder() {
        // The shared store is closed before its folder is deleted. The deletion uses an error_code
        // because a destructor must not throw.
        Engine::PreferenceStore::CloseShared();
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

} // namespace

// The ordered JSON type keeps the keys in the order they are added. SimSummaryLine reads result,
// kills, waves, gold and battleSeconds by these names, so a rename must be made there too. A
// battle that timed out shows only as "lose".
std::string SimResult::ToJsonLine() const {
    nlohmann::ordered_json line;
    line["level"] = level;
    line["seed"] = seed;
    line["result"] = win ? "win" : "lose";
    line["waves"] = waves;
    line["kills"] = kills;
    line["toolBoxes"] = toolBoxes;
    line["gold"] = gold;
    // JSON keys must be strings, so the numeric skill types are converted. Starting from an
    // explicit object prints {} rather than null when no skill was cast.
    nlohmann::ordered_json casts = nlohmann::ordered_json::object();
    for (const auto& [type, count] : skillCasts)
        casts[std::to_string(type)] = count;
    line["skillCasts"] = casts;
    line["frames"] = frames;
    line["battleSeconds"] = battleSeconds;
    line["wallSeconds"] = wallSeconds;
    return line.dump();
}

// Plays one battle from setup to teardown and returns false with a reason in error if it could not
// be played; losing still returns true. Once the runtime exists, problems only clear ok and skip
// the later steps, so the teardown at the end is reached on those paths as well.
bool SimBattle::Run(SimResult& result, std::string& error) const {
    const auto wallStart = std::chrono::steady_clock::now();
    result = SimResult{};
    result.level = level;
    result.seed = seed;

    App::GameBoot::RegisterAllTypes();
    // Seeded before the runtime and the scene are created, so that random draws made during setup
    // also follow from the seed.
    Engine::Random::Seed(seed);

    std::unique_ptr<Engine::Backend> backend;
    if (screenshot) {
        backend = Engine::CreateOffscreenBackend(screenWidth, screenHeight);
        if (!backend) {
            error = "cannot render offscreen";
            return false;
        }
    } else {
        backend = std::make_unique<Engine::HeadlessBackend>(60);
    }
    auto runtime = std::make_unique<Engine::Runtime>(std::move(backend));
    auto media = App::GameBoot::InstallSystems(*runtime, !screenshot);
    // The same screen with or without a picture, so a screenshot shows the battle the line reports;
    // only the pictured frame is drawn.
    media->render->SetScreenSize(screenWidth, screenHeight);
    media->render->SetDrawing(false);
    if (!analytics) Lumet::Analysis::AnalysisManager::SetEnableAnalysis(false);
    GameBase::GameMain::Instance();
    Varkoss::GameController* controller = Varkoss::GameController::Instance();
    runtime->Step(); // the controller's start: lobby, volumes, guide

    auto* profiles = Varkoss::PlayerDataManager::Instance();
    profiles->PlayerInfo();
    // The state is read only after PlayerInfo has been asked for. Only a failed store ends the run
    // here; any other load state goes on to the battle.
    bool ok = profiles->GetLoadState() != Varkoss::PlayerDataManager::LoadState::StoreFailed;
    if (!ok) error = profiles->LoadProblem();
    auto levels = Varkoss::LevelSetting::Asset();
    if (ok && !(levels && levels->GetLevel(level))) {
        error = "unknown level " + std::to_string(level);
        ok = false;
    }
    // The level asked for, not the lobby's: leave the lobby as its start button does.
    if (ok) Varkoss::LobbyUI::CloseWithPanels();
    if (ok) ok = controller->StartClassicMode(level);
    // The cast gives null when the controller runs some other mode, and the chain below tests that
    // before it looks inside mode. The first missing part is the one named in the error.
    Varkoss::ClassicMode* mode = ok ? dynamic_cast<Varkoss::ClassicMode*>(controller->GameMode()) : nullptr;
    // A battle without its car, map or waves cannot be played: an error, never a defeat.
    const char* missing = !ok                      ? nullptr
                          : !mode                  ? "no battle"
                          : !mode->PlayerCar.Get() ? "no car"
                          : !mode->GameMap.Get()   ? "no map"
                          : mode->WaveList.empty() ? "no waves"
                                                   : nullptr;
    if (missing) {
        error = "the battle of level " + std::to_string(level) + " could not be set up (" + missing +
                "; the log above says why)";
        ok = false;
    }
    if (ok) {
        Autopilot pilot(*media->input);
        // A second limit counted in frames, which ends the loop even if the game's clock stops
        // advancing. A limit of 60 seconds gives 60 * 60 * 1.5 + 600 = 6000 frames.
        const uint64_t frameCap = static_cast<uint64_t>(maxBattleSeconds * 60.0 * 1.5) + 600;
        uint64_t frames = 0;
        while (!mode->IsGameOver()) {
            if (Varkoss::GameController::GameTime() >= maxBattleSeconds || frames >= frameCap) {
                result.timedOut = true;
                break;
            }
            // The pilot acts before the step, so its input is in place for the frame being
            // simulated.
            pilot.Tick(*mode);
            // The counter is raised after the step, so the test looks one ahead: for frame 600
            // drawing goes on while frames is 599, the step draws, and the loop leaves at 600.
            if (screenshot && frames + 1 >= screenshotFrame) media->render->SetDrawing(true);
            runtime->Step();
            ++frames;
            if (screenshot && frames >= screenshotFrame) break;
        }
        if (screenshot && !Engine::SaveScreenshot(*runtime, *screenshot)) {
            error = "cannot write " + screenshot->string();
            ok = false;
        }
        pilot.Release();
        // A battle cut by the time limit or by the screenshot is closed as lost, so that the
        // result below belongs to a finished game.
        if (!mode->IsGameOver()) mode->GameOver(false);
        // Results and skill counts are collected while the battle still stands, before the return
        // to the lobby further down ends it.
        const Varkoss::BattleResult outcome = mode->Result();
        result.win = outcome.isWin && !result.timedOut;
        result.waves = outcome.waves;
        result.kills = outcome.kills;
        result.toolBoxes = outcome.toolBoxes;
        result.gold = outcome.gold;
        result.frames = frames;
        result.battleSeconds = outcome.battleSeconds;
        if (Varkoss::CarDock* car = mode->PlayerCar.Get())
            if (auto* skills = car->GetModule<Varkoss::CreatureSkillModule>())
                for (const auto& [type, skill] : skills->SkillDict)
                    if (skill && skill->Casts() > 0) result.skillCasts[type] += skill->Casts();
        // Back to the lobby as the result window's return button goes.
        if (auto* summary = GameBase::UI::UIManager::Instance()->GetWindow<Varkoss::SummaryWindow>())
            summary->OnReturnClick();
        else
            mode->EndGame();
        runtime->Step();
    }
    // The scene is destroyed while its runtime is still alive, then the runtime goes, and the
    // media systems installed into it go last.
    App::GameBoot::DestroyScene(*runtime);
    runtime.reset();
    media.reset();
    result.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    return ok;
}

namespace {

/// Runs `battles` battles on the data folder already set, printing a line for each.
int PlayBattles(const Options& options, std::ostream& out) {
    const int level = options.level.value_or(1);
    const uint64_t seed = options.seed.value_or(1);
    // At least one battle is played even for a count of zero or less. Seed 5 with three battles
    // plays 5, 6 and 7. They share one data folder, so a later battle starts from whatever profile
    // the earlier ones left there.
    for (int b = 0; b < std::max(1, options.battles); ++b) {
        SimBattle battle;
        battle.level = level;
        battle.seed = seed + static_cast<uint64_t>(b);
        battle.analytics = !options.noAnalytics;
        if (options.size) std::tie(battle.screenWidth, battle.screenHeight) = *options.size;
        SimResult result;
        std::string error;
        if (!battle.Run(result, error)) {
            Engine::Log::Error("varkoss sim: " + error);
            return 2;
        }
        out << result.ToJsonLine() << "\n";
        // Flushed per battle, so finished lines are already out if a later battle fails.
        out.flush();
    }
    return 0;
}

/// Calls fn with the data folder set (--data-dir, else a new temporary one) and owned by this
/// process; says so in one line and returns 1 when another process owns it.
template <class Fn> int WithDataFolder(const Options& options, Fn&& fn) {
    // Declared before the lock so that it is destroyed after it; the folder is deleted only once
    // the lock object is gone.
    std::unique_ptr<TempDataFolder> temp;
    if (options.dataDir) {
        Engine::DataFolder::Set(*options.dataDir);
    } else {
        temp = std::make_unique<TempDataFolder>();
        Engine::DataFolder::Set(temp->Path());
    }
    std::string lockError;
    auto lock = Engine::DataFolderLock::Acquire(Engine::DataFolder::Path(),
                                                Engine::DataFolderLock::Mode::Exclusive, lockError);
    if (!lock.Held()) {
        std::cerr << "varkoss: " << lockError << "\n";
        if (temp) Engine::DataFolder::Reset();
        return 1;
    }
    // Drops a store opened earlier, so that fn does not go on using one that belongs to the
    // previous folder.
    Engine::PreferenceStore::CloseShared();
    const int code = fn();
    // Closed while the lock is still held, so the store is finished with the folder before another
    // process can own it.
    Engine::PreferenceStore::CloseShared();
    lock.Release();
    // The temporary folder goes with `temp`: nothing may keep using it.
    if (temp) Engine::DataFolder::Reset();
    return code;
}

} // namespace

int RunSim(const Options& options, std::ostream& out) {
    if (options.screenshot) return RunScreenshotBattle(options, out);
    // Checked before a data folder is chosen, so unusable settings end the command without
    // creating or locking one.
    if (!SettingsUsable(std::cerr)) return 2;
    return WithDataFolder(options, [&] { return PlayBattles(options, out); });
}

// Plays a single battle whatever the battles option says, and stops it at the wanted frame, 600
// unless given. Failing to play the battle or to write the picture returns 1, while unusable
// settings return 2.
int RunScreenshotBattle(const Options& options, std::ostream& out) {
    if (!SettingsUsable(std::cerr)) return 2;
    return WithDataFolder(options, [&] {
        SimBattle battle;
        battle.level = options.level.value_or(1);
        battle.seed = options.seed.value_or(1);
        battle.screenshot = std::filesystem::path(*options.screenshot);
        battle.screenshotFrame = options.frames.value_or(600);
        battle.analytics = !options.noAnalytics;
        if (options.size) std::tie(battle.screenWidth, battle.screenHeight) = *options.size;
        SimResult result;
        std::string error;
        if (!battle.Run(result, error)) {
            Engine::Log::Error("varkoss sim: " + error);
            return 1;
        }
        // The battle was cut at the frame shot, so it has no result to report.
        nlohmann::ordered_json line;
        line["screenshot"] = *options.screenshot;
        line["level"] = battle.level;
        line["seed"] = battle.seed;
        line["frames"] = result.frames;
        line["battleSeconds"] = result.battleSeconds;
        out << line.dump() << "\n";
        return 0;
    });
}

int RunNoDisplayFallback(const Options& options, std::ostream& out, std::ostream& err) {
    err << "varkoss: no display to open a window on; playing one autopilot battle headless\n";
    // Works on a copy so the caller's options stay as they were. Clearing the screenshot matters
    // because RunSim would otherwise take the offscreen rendering path; level, seed and data
    // folder are kept as given.
    Options sim = options;
    sim.command = Options::Command::Sim;
    sim.battles = 1;
    sim.screenshot.reset();
    return RunSim(sim, out);
}

} // namespace App
