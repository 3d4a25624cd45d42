/*
 * Runs the game once in one of four ways, tried in this order: offscreen to a picture, in a
 * window, as the no-display fallback, or headless for a bounded number of frames. Outside the
 * fallback the steps are the same: ClaimGame takes the data folder, a runtime gets its backend,
 * InstallSystems and BootScene fill it, and RunFrames steps it. The claim comes before the boot,
 * so the game does not ask for its profile until the folder is held.
 */
#include "App/PlayCommand.h"

#include "App/GameBoot.h"
#include "App/SettingsCheck.h"
#include "App/SimCommand.h"
#include "Engine/Backend/Headless/HeadlessBackend.h"
#include "Engine/Backend/Sdl/Media.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Demo/RenderDemo.h"
#include "Engine/Platform/DataFolder.h"
#include "Engine/Platform/DataFolderLock.h"
#include "Varkoss/Progress/PlayerDataManager.h"

#include <chrono>
#include <cstdio>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>

namespace App {
namespace {

constexpr std::pair<int, int> kDefaultWindowSize{1280, 720};

// The "seconds" field is the runtime's own unscaled time, while "wallSeconds" counts from the
// start of RunPlay and so includes claiming and booting.
void PrintRunLine(const Engine::Runtime& runtime, uint64_t frames,
                  std::chrono::steady_clock::time_point start) {
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    nlohmann::json line = {
        {"frames", frames}, {"seconds", runtime.GetTime().unscaledTime}, {"wallSeconds", wall}};
    std::printf("%s\n", line.dump().c_str());
    std::fflush(stdout);
}

// Boots what the options ask for: the engine demo alone, or the game. False (with one line on
// stderr) when the game must not start: its saved profile could not be read, and playing on a
// new one would end by saving over it.
bool BootScene(Engine::Runtime& runtime, const Options& options) {
    // The demo skips BootGame, so the types are registered here and the profile is not asked for.
    if (options.demoScene) {
        GameBoot::RegisterAllTypes();
        Engine::Demo::BuildRenderDemo(runtime);
        return true;
    }
    GameBoot::BootGame(runtime, options);
    auto* profiles = Varkoss::PlayerDataManager::Instance();
    // The returned player is not needed; the call is there for the load, whose outcome is read
    // next. Only StoreFailed stops the game, so an Unreadable profile still goes on to play.
    profiles->PlayerInfo();
    if (profiles->GetLoadState() != Varkoss::PlayerDataManager::LoadState::StoreFailed) return true;
    std::fprintf(stderr, "varkoss: %s; not playing, so that nothing is saved over the profile\n",
                 profiles->LoadProblem().c_str());
    return false;
}

// Runs frames; the lobby, opened at start, leads the player into battles.
uint64_t RunFrames(Engine::Runtime& runtime, [[maybe_unused]] const Options& options,
                   std::optional<uint64_t> limit) {
    uint64_t ran = 0;
    // Without a limit only a quit request ends the loop; with one, a quit can still end it early,
    // so the count returned may be below the limit.
    while ((!limit || ran < *limit) && !runtime.QuitRequested()) {
        runtime.Step();
        ++ran;
    }
    return ran;
}

} // namespace

std::optional<int> ClaimGame(const Options& options, Engine::DataFolderLock& lock) {
    if (options.demoScene) return std::nullopt;
    if (!SettingsUsable(std::cerr)) return 2;
    // Must precede the lock, which is taken on whatever Path() names at that moment.
    if (options.dataDir) Engine::DataFolder::Set(*options.dataDir);
    std::string error;
    lock = Engine::DataFolderLock::Acquire(Engine::DataFolder::Path(),
                                           Engine::DataFolderLock::Mode::Exclusive, error);
    if (lock.Held()) return std::nullopt;
    std::fprintf(stderr, "varkoss: %s\n", error.c_str());
    return 1;
}

int RunPlay(const Options& options) {
    const auto start = std::chrono::steady_clock::now();
    const auto [width, height] = options.size.value_or(kDefaultWindowSize);
    // Declared before the runtimes below, so it is destroyed after them: the folder stays taken
    // until media and then runtime are gone.
    Engine::DataFolderLock lock;
    if (options.screenshot) {
        if (const auto stop = ClaimGame(options, lock)) return *stop;
        Engine::Runtime runtime(Engine::CreateOffscreenBackend(width, height));
        auto media = App::GameBoot::InstallSystems(runtime, false);
        if (!BootScene(runtime, options)) return 1;
        RunFrames(runtime, options, options.frames);
        if (!Engine::SaveScreenshot(runtime, *options.screenshot)) return 1;
        std::fprintf(stderr, "varkoss: frame %llu saved to %s\n",
                     static_cast<unsigned long long>(*options.frames), options.screenshot->c_str());
        return 0;
    }
    if (!options.headless) {
        if (Engine::DisplayAvailable()) {
            if (const auto stop = ClaimGame(options, lock)) return *stop;
            if (auto window = Engine::CreateWindowBackend("Varkoss", width, height)) {
                Engine::Runtime runtime(std::move(window));
                auto media = App::GameBoot::InstallSystems(runtime, false);
                if (!BootScene(runtime, options)) return 1;
                RunFrames(runtime, options, options.frames);
                return 0;
            }
        }
        // No window to play in: one autopilot battle headless instead, unless frames were asked for.
        if (!options.frames && !options.demoScene) {
            // The lock is held here if a display was found but no window could be created; it is
            // given up first because the fallback is not handed it.
            lock.Release();
            return RunNoDisplayFallback(options, std::cout, std::cerr);
        }
        std::fprintf(stderr, "varkoss: no display to open a window on; running headless\n");
    }
    // Already held when the window attempt claimed the folder; claiming again would repeat the
    // settings check and ask for a second exclusive lock.
    if (!lock.Held())
        if (const auto stop = ClaimGame(options, lock)) return *stop;
    Engine::Runtime runtime(std::make_unique<Engine::HeadlessBackend>());
    auto media = App::GameBoot::InstallSystems(runtime, true);
    if (!BootScene(runtime, options)) return 1;
    // There is no window to close here, so a run without --frames is bounded at 600 frames.
    const uint64_t ran = RunFrames(runtime, options, options.frames.value_or(600));
    PrintRunLine(runtime, ran, start);
    return 0;
}

} // namespace App
