#pragma once
#include "App/CommandLine.h"

#include <memory>

namespace Engine {
class Runtime;
struct MediaSystems;
} // namespace Engine

namespace App {

/// The one boot of every program that runs the game: play, sim, the profile command, the test
/// fixtures and the benchmarks put the game together here and nowhere else.
class GameBoot {
public:
    /// Registers every type the game's templates and settings name (engine, framework, every
    /// game library) and binds every tween target. Safe to call more than once.
    static void RegisterAllTypes();
    /// Installs input, drawing, UI, sound, physics, steering and the battle screen on the
    /// runtime. Keep the result alive as long as the runtime runs; `headless` opens no device and
    /// builds no draw list.
    static std::unique_ptr<Engine::MediaSystems> InstallSystems(Engine::Runtime& runtime, bool headless);
    /// Registers the types, applies --seed, --data-dir and --no-analytics, then starts the application root
    /// and the game controller on the runtime.
    static void BootGame(Engine::Runtime& runtime, const Options& options);
    /// Destroys every scene object, last root first, while the runtime's systems still exist:
    /// call it just before the runtime goes. (A pooled, disabled steering agent still points at
    /// its simulation, which the runtime frees before the objects.)
    static void DestroyScene(Engine::Runtime& runtime);
};

} // namespace App
