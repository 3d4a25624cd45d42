#include "Varkoss/Battle/ClassicMode.h"

#include "Engine/Core/Log.h"
#include "GameBase/EventManager.h"
#include "GameBase/Pool/PoolManager.h"
#include "Varkoss/Battle/GameController.h"
#include "Varkoss/Battle/GameEvent.h"
#include "Varkoss/Battle/LobbyStandIn.h"

namespace Varkoss {

ClassicMode::ClassicMode(const LevelData* levelData) {
    if (levelData)
        m_levelData = *levelData;
    else
        Engine::Log::Error("找不到关卡信息！！！");
    m_instance = this;
}

ClassicMode::~ClassicMode() {
    if (m_instance == this) m_instance = nullptr;
}

ClassicMode* ClassicMode::Instance() {
    if (m_instance) return m_instance;
    if (!GameController::HasInstance()) return nullptr;
    return dynamic_cast<ClassicMode*>(GameController::Instance()->GameMode());
}

void ClassicMode::Init() {
    Pool = &GameBase::PoolManager::Instance()->operator[](POOL_NAME);
    TeamDict = {{1, {}}, {2, {}}};
    GameController::Instance()->SimulatedSunPos = {1.0f, 1.0f, 0.0f};
    Engine::Log::Info(
        "[stand-in] ClassicMode.Init: would build the battle screen, map, car, turrets and waves "
        "of level " +
        std::to_string(m_levelData ? m_levelData->id : 0));
    GameController::Instance()->SetReady();
}

void ClassicMode::Start() {
    GameController::Instance()->SetGaming();
    isSpawnEnemy = true;
    GameBase::EventManager::Instance()->Broadcast(GameEvent::OnGameStart);
}

void ClassicMode::Pause() {
    GameController::Instance()->SetPause();
    if (Pool) Pool->SetActivated(false);
}

void ClassicMode::SetGuiding() {
    GameController::Instance()->SetGuiding();
    if (Pool) Pool->SetActivated(false);
}

void ClassicMode::Continue() {
    GameController::Instance()->SetGaming();
    if (Pool) Pool->SetActivated(true);
}

void ClassicMode::Summary() {
    Engine::Log::Info("[stand-in] ClassicMode.Summary: would pay the battle's rewards");
}

void ClassicMode::EndGame() {
    GameBase::PoolManager::Instance()->ReleasePool(POOL_NAME);
    Pool = nullptr;
    LobbyStandIn::Open();
    GameController::Instance()->EndGame();
}

} // namespace Varkoss
