#pragma once
#include "App/CommandLine.h"

#include <memory>

namespace Engine {
class Runtime;
}

namespace App {

/// Registers every serialisable type the game's templates and settings name. Idempotent.
void RegisterAllTypes();
/// Applies --seed and --data-dir, then starts the application root on the runtime.
void BootGame(Engine::Runtime& runtime, const Options& options);

} // namespace App
