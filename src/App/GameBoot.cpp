#include "App/GameBoot.h"

#include "Engine/Core/Random.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Platform/DataFolder.h"
#include "GameBase/GameBaseTypes.h"
#include "GameBase/GameMain.h"
#include "GameBase/Tool/BehaviourTree/BehaviourTreeTypes.h"
#include "GameBase/Tool/Tween/TweenTypes.h"
#include "Varkoss/Battle/BattleTypes.h"
#include "Varkoss/Battle/GameController.h"
#include "Varkoss/Data/DataTypes.h"
#include "Varkoss/Entity/EntityTypes.h"

#include <chrono>

namespace App {

void RegisterAllTypes() {
    GameBase::RegisterGameBaseTypes();
    GameBase::Tool::Tween::RegisterTweenTypes();
    GameBase::Tool::BehaviourTree::RegisterBehaviourTreeTypes();
    Varkoss::RegisterDataTypes();
    Varkoss::RegisterBattleTypes();
    Varkoss::RegisterEntityTypes();
}

void BootGame(Engine::Runtime& runtime, const Options& options) {
    (void)runtime;
    RegisterAllTypes();
    Engine::Random::Seed(options.seed ? *options.seed
                                      : static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
    if (options.dataDir) Engine::DataFolder::Set(*options.dataDir);
    GameBase::GameMain::Instance();
    // The controller opens the lobby and sets up sound, guide and analytics on its start.
    Varkoss::GameController::Instance();
}

} // namespace App
