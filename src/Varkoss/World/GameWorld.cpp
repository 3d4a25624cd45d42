/*
 * Advances and resets the battle clocks and picks the pool that spawns come from.
 */
#include "Varkoss/World/GameWorld.h"

#include "Engine/Core/RuntimeLocal.h"
#include "GameBase/Pool/PoolManager.h"
#include "Varkoss/World/GameModeBase.h"

namespace Varkoss {

void GameWorld::AdvanceFrame(float frameTime, bool gaming) {
    // The delta is refreshed in any state, while the battle clock waits for Gaming: 0.02 s at
    // scale 2 gives 0.04.
    m_deltaTime = frameTime * m_timeScale;
    if (gaming) m_gameTime += m_deltaTime;
}

void GameWorld::ResetClocks() {
    m_gameTime = 0.0f;
    m_deltaTime = 0.0f;
    m_fixedDeltaTime = 0.0f;
    m_timeScale = 1.0f;
}

GameBase::Pool* GameWorld::Pool() {
    GameModeBase* mode = Mode();
    if (mode && mode->Pool) return mode->Pool;
    return &GameBase::PoolManager::Instance()->DefaultPool();
}

} // namespace Varkoss
