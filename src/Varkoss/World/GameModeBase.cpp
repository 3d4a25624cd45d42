/*
 * Keeps a mode's player and team lists and routes its spawns through the mode's pool, under the
 * parent that GameWorld names. Without a pool, a spawn logs an error and returns null, so callers
 * must check the result.
 */
#include "Varkoss/World/GameModeBase.h"

#include "Engine/Core/Log.h"
#include "GameBase/Pool/Pool.h"
#include "Varkoss/World/GameWorld.h"

namespace Varkoss {

ActorDock* GameModeBase::Player() const {
    return m_player.Get();
}

void GameModeBase::SetPlayer(Engine::Ref<ActorDock> player) {
    m_player = std::move(player);
}

void GameModeBase::AddTeamActor(int teamID, Engine::Ref<ActorDock> actor) {
    TeamDict[teamID].push_back(std::move(actor));
}

Engine::SceneObject* GameModeBase::Spawn(const std::shared_ptr<Engine::Template>& tmpl, float time) {
    if (!Pool) {
        Engine::Log::Error("GameModeBase.Spawn: the mode has no pool");
        return nullptr;
    }
    return Pool->Spawn(tmpl, GameWorld::SpawnParent(), nullptr, time);
}

} // namespace Varkoss
