/*
 * Runs a bare mode: Init takes its pool by name and empties the team table, Start sets Gaming, and
 * EndGame releases the pool before the controller retires the mode.
 */
#include "Varkoss/Battle/DemoMode.h"

#include "GameBase/Pool/PoolManager.h"
#include "Varkoss/Battle/GameController.h"

namespace Varkoss {

void DemoMode::Init() {
    Pool = &GameBase::PoolManager::Instance()->operator[](POOL_NAME);
    TeamDict.clear();
}

void DemoMode::Start() {
    GameController::Instance()->SetGaming();
}

void DemoMode::EndGame() {
    GameBase::PoolManager::Instance()->ReleasePool(POOL_NAME);
    Pool = nullptr;
    GameController::Instance()->EndGame();
}

} // namespace Varkoss
