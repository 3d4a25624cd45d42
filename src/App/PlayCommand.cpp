#include "App/PlayCommand.h"

#include "App/GameBoot.h"
#include "App/PlaySession.h"
#include "App/SimCommand.h"
#include "Engine/Backend/Headless/HeadlessBackend.h"
#include "Engine/Backend/Sdl/Media.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Demo/RenderDemo.h"

#include <chrono>
#include <cstdio>
#include <iostream>
#include <nlohmann/json.hpp>

namespace App {
namespace {

constexpr std::pair<int, int> kDefaultWindowSize{1280, 720};

void PrintRunLine(const Engine::Runtime& runtime, uint64_t frames,
                  std::chrono::steady_clock::time_point start) {
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    nlohmann::json line = {
        {"frames", frames}, {"seconds", runtime.GetTime().unscaledTime}, {"wallSeconds", wall}};
    std::printf("%s\n", line.dump().c_str());
    std::fflush(stdout);
}

// Boots what the options ask for: the engine demo alone, or the game.
void BootScene(Engine::Runtime& runtime, const Options& options) {
    if (options.demoScene) {
        GameBoot::RegisterAllTypes();
        Engine::Demo::BuildRenderDemo(runtime);
    } else {
        GameBoot::BootGame(runtime, options);
    }
}

// Runs frames; a played game (not the demo) keeps a battle going between them.
uint64_t RunFrames(Engine::Runtime& runtime, const Options& options, std::optional<uint64_t> limit) {
    PlaySession session;
    uint64_t ran = 0;
    while ((!limit || ran < *limit) && !runtime.QuitRequested()) {
        if (!options.demoScene && ran > 0) session.Tick();
        runtime.Step();
        ++ran;
    }
    return ran;
}

} // namespace

int RunPlay(const Options& options) {
    const auto start = std::chrono::steady_clock::now();
    const auto [width, height] = options.size.value_or(kDefaultWindowSize);
    if (options.screenshot) {
        Engine::Runtime runtime(Engine::CreateOffscreenBackend(width, height));
        auto media = App::GameBoot::InstallSystems(runtime, false);
        BootScene(runtime, options);
        RunFrames(runtime, options, options.frames);
        if (!Engine::SaveScreenshot(runtime, *options.screenshot)) return 1;
        std::fprintf(stderr, "varkoss: frame %llu saved to %s\n",
                     static_cast<unsigned long long>(*options.frames), options.screenshot->c_str());
        return 0;
    }
    if (!options.headless) {
        if (Engine::DisplayAvailable()) {
            if (auto window = Engine::CreateWindowBackend("Varkoss", width, height)) {
                Engine::Runtime runtime(std::move(window));
                auto media = App::GameBoot::InstallSystems(runtime, false);
                BootScene(runtime, options);
                RunFrames(runtime, options, options.frames);
                return 0;
            }
        }
        // No window to play in: one autopilot battle headless instead, unless frames were asked for.
        if (!options.frames && !options.demoScene) return RunNoDisplayFallback(options, std::cout, std::cerr);
        std::fprintf(stderr, "varkoss: no display to open a window on; running headless\n");
    }
    Engine::Runtime runtime(std::make_unique<Engine::HeadlessBackend>());
    auto media = App::GameBoot::InstallSystems(runtime, true);
    BootScene(runtime, options);
    const uint64_t ran = RunFrames(runtime, options, options.frames.value_or(600));
    PrintRunLine(runtime, ran, start);
    return 0;
}

} // namespace App
