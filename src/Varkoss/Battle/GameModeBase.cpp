#include "Varkoss/Battle/GameModeBase.h"

#include "Engine/Core/Log.h"
#include "GameBase/Pool/Pool.h"
#include "Varkoss/Battle/GameController.h"
// Only for Ref<ActorDock> (an Object): the entity library builds on this one, not the other way.
#include "Varkoss/Entity/ActorDock.h"

namespace Varkoss {

ActorDock* GameModeBase::Player() const {
    return m_player.Get();
}

void GameModeBase::SetPlayer(ActorDock* player) {
    m_player = Engine::Ref<ActorDock>(player);
}

void GameModeBase::AddTeamActor(int teamID, ActorDock* actor) {
    TeamDict[teamID].emplace_back(actor);
}

Engine::SceneObject* GameModeBase::Spawn(const std::shared_ptr<Engine::Template>& tmpl, float time) {
    if (!Pool) {
        Engine::Log::Error("GameModeBase.Spawn: the mode has no pool");
        return nullptr;
    }
    return Pool->Spawn(tmpl, GameController::Instance()->GameTrans.Get(), nullptr, time);
}

} // namespace Varkoss
