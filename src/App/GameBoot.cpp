#include "App/GameBoot.h"

#include "Engine/Core/Random.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Platform/DataFolder.h"
#include "GameBase/GameBaseTypes.h"
#include "GameBase/GameMain.h"

#include <chrono>

namespace App {

void RegisterAllTypes() { GameBase::RegisterGameBaseTypes(); }

void BootGame(Engine::Runtime& runtime, const Options& options) {
    (void)runtime;
    RegisterAllTypes();
    Engine::Random::Seed(options.seed ? *options.seed
                                      : static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
    if (options.dataDir) Engine::DataFolder::Set(*options.dataDir);
    GameBase::GameMain::Instance();
}

} // namespace App
