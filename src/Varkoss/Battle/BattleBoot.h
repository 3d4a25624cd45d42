#pragma once
#include <memory>

namespace Engine {
class Runtime;
struct MediaSystems;
} // namespace Engine

namespace Varkoss {

/// Everything a battle needs from the engine and the libraries, in one place for the program,
/// the simulations and the tests.
class BattleBoot {
public:
    /// Registers every type the battle's templates and settings name: engine (physics, steering,
    /// media), framework, and each game library present. Safe to call more than once.
    static void RegisterAllTypes();
    /// Installs input, drawing, UI, sound, physics and steering on the runtime. Keep the result
    /// alive as long as the runtime runs; `headless` opens no device and builds no draw list.
    static std::unique_ptr<Engine::MediaSystems> InstallSystems(Engine::Runtime& runtime, bool headless);
    /// Destroys every scene object, last root first, while the runtime's systems still exist:
    /// call it just before the runtime goes. (A pooled, disabled steering agent still points at
    /// its simulation, which the runtime frees before the objects.)
    static void DestroyScene(Engine::Runtime& runtime);
};

} // namespace Varkoss
