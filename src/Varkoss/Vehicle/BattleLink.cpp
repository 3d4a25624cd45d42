/*
 * Routes spawn, despawn, health and effect calls from the vehicle code to whatever battle is
 * running. Turret and tool box calls ask for the campaign battle first and hand it the whole job;
 * otherwise they work on the generic mode's pool and team table. Car spawning and player
 * replacement use the mode in both cases. Nothing is cached here: the mode, the campaign and the
 * health modules are looked up on each call, so a call made without them does nothing or returns
 * null or 0.
 */
#include "Varkoss/Vehicle/BattleLink.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "GameBase/EventManager.h"
#include "GameBase/GameMain.h"
#include "GameBase/Pool/Pool.h"
#include "GameBase/ResourceManager.h"
#include "Varkoss/Combat/CombatFx.h"
#include "Varkoss/Combat/CreatureHealthModule.h"
#include "Varkoss/Vehicle/CarDock.h"
#include "Varkoss/Vehicle/ToolBoxDock.h"
#include "Varkoss/Vehicle/TurretDock.h"
#include "Varkoss/World/CampaignBattle.h"
#include "Varkoss/World/GameEvent.h"
#include "Varkoss/World/GameModeBase.h"
#include "Varkoss/World/GameWorld.h"

#include <algorithm>

namespace Varkoss {

namespace {

// Outside a campaign battle (the garage showcase, tests) the same steps are taken on the
// generic mode: its pool and its team table.

TurretDock* SpawnTurretIn(GameModeBase& mode, const TurretData& data) {
    auto tmpl = TurretDock::GetObj(data);
    Engine::SceneObject* obj = tmpl ? mode.Spawn(tmpl) : nullptr;
    auto* turret = obj ? obj->GetComponent<TurretDock>() : nullptr;
    if (!turret) {
        Engine::Log::Error("炮台模板缺少 TurretDock: type " + std::to_string(data.type));
        // The object has already been taken out by Spawn, so it has to go back or it would stay in
        // the scene without an owner.
        if (obj) mode.Pool->Despawn(obj);
        return nullptr;
    }
    // The team is set before Init, and the turret is listed and announced only after Init, so
    // listeners get one that already has its record.
    turret->TeamID = 1;
    turret->Init({data.Clone()});
    mode.AddTeamActor(1, turret);
    GameBase::EventManager::Instance()->Broadcast(GameEvent::OnSpawnTurret, {turret});
    return turret;
}

void RemoveFromTeam(GameModeBase& mode, ActorDock* actor) {
    // Searches only the list of the actor's present TeamID, so that value must still be the one
    // the actor was listed under.
    auto it = mode.TeamDict.find(actor->TeamID);
    if (it == mode.TeamDict.end()) return;
    // Compares the pointers held by the references, which works for an actor that has just been
    // handed back to the pool.
    std::erase_if(it->second, [actor](const Engine::Ref<ActorDock>& r) { return r.Get() == actor; });
}

/// The campaign battle when it is the one running, else null.
CampaignBattle* RunningClassic() {
    return CampaignBattle::Running();
}

} // namespace

GameModeBase* BattleLink::Mode() {
    return GameWorld::HasController() ? GameWorld::Mode() : nullptr;
}

std::shared_ptr<Engine::Template> BattleLink::LoadTemplate(const std::string& path) {
    return GameBase::ResourceManager::Instance()->Load<Engine::Template>(path, true);
}

TurretDock* BattleLink::SpawnTurret(const TurretData& data) {
    if (CampaignBattle* classic = RunningClassic()) return classic->SpawnTurret(data);
    GameModeBase* mode = Mode();
    return mode ? SpawnTurretIn(*mode, data) : nullptr;
}

void BattleLink::DespawnTurret(TurretDock* turret) {
    if (!turret) return;
    if (CampaignBattle* classic = RunningClassic()) return classic->DespawnTurret(turret);
    GameModeBase* mode = Mode();
    if (!mode) return;
    // The turret leaves the pool's active set first, then its team; listeners of the broadcast
    // therefore receive a turret that is already despawned and off the list.
    if (mode->Pool) mode->Pool->Despawn(turret->GetSceneObject());
    RemoveFromTeam(*mode, turret);
    GameBase::EventManager::Instance()->Broadcast(GameEvent::OnDespawnTurret, {turret});
}

ToolBoxDock* BattleLink::SpawnToolBox(int num, const glm::vec3& position) {
    if (CampaignBattle* classic = RunningClassic()) return classic->SpawnToolBox(num, position);
    GameModeBase* mode = Mode();
    return mode ? ToolBoxDock::SpawnInMode(*mode, num, position) : nullptr;
}

void BattleLink::DespawnToolBox(Engine::SceneObject* box) {
    if (!box) return;
    if (CampaignBattle* classic = RunningClassic()) return classic->DespawnToolBox(box);
    if (GameModeBase* mode = Mode(); mode && mode->Pool) mode->Pool->Despawn(box);
}

CarDock* BattleLink::SpawnCar(const CarData& data) {
    GameModeBase* mode = Mode();
    if (!mode) return nullptr;
    auto tmpl = CarDock::GetObj(data);
    if (!tmpl) return nullptr;
    // The car is neither initialised nor put on a team here; the caller sets TeamID, calls Init
    // and then ReplacePlayer.
    Engine::SceneObject* obj = mode->Spawn(tmpl);
    if (!obj) return nullptr;
    auto* car = obj->GetComponent<CarDock>();
    if (!car) {
        Engine::Log::Error("战车模板缺少 CarDock: type " + std::to_string(data.type));
        // After this the function still reaches the return below, where car is null.
        mode->Pool->Despawn(obj);
    }
    return car;
}

void BattleLink::ReplacePlayer(CarDock* oldCar, CarDock* newCar) {
    GameModeBase* mode = Mode();
    if (!mode || !newCar) return;
    if (CampaignBattle* classic = RunningClassic()) classic->SetPlayerCar(newCar);
    // Player and camera are switched while the old car is still out of the pool, because the
    // broadcast below passes its scene object; the despawn has to stay after it.
    mode->SetPlayer(newCar);
    // The battle camera follows the new car where it followed the old one (or nothing).
    GameBase::EventManager::Instance()->Broadcast(
        GameEvent::OnPlayerReplaced, {oldCar ? oldCar->GetSceneObject() : nullptr, newCar->GetSceneObject()});
    if (oldCar) {
        // The new car takes the old one's place in its team's list, so team order is kept.
        bool replaced = false;
        // Looks through all teams, so the old car is found whatever its TeamID says. With a list
        // of old car, A, B the result is new car, A, B; appending instead would give A, B, new
        // car.
        for (auto& [team, list] : mode->TeamDict)
            for (auto& ref : list)
                if (ref.Get() == oldCar) {
                    ref = Engine::Ref<ActorDock>(newCar);
                    replaced = true;
                }
        // An old car that was on no list leaves no place to take, so the new one is appended to
        // its own team.
        if (!replaced) mode->AddTeamActor(newCar->TeamID, newCar);
        if (mode->Pool) mode->Pool->Despawn(oldCar->GetSceneObject());
    } else {
        mode->AddTeamActor(newCar->TeamID, newCar);
    }
}

void BattleLink::AddCollectedToolBox(int num) {
    if (CampaignBattle* classic = RunningClassic()) classic->AddCollectedToolBox(num);
}

CarDock* BattleLink::PlayerCar() {
    GameModeBase* mode = Mode();
    // Null also when the mode's player is some other kind of dock.
    return mode ? dynamic_cast<CarDock*>(mode->Player()) : nullptr;
}

void BattleLink::GameOver(bool isWin) {
    if (CampaignBattle* classic = RunningClassic()) classic->GameOver(isWin);
}

void BattleLink::SpawnVFX(const std::string& path, const glm::vec3& position) {
    // Flattens the point to z = 0, so the effect's depth does not depend on who asked for it.
    CombatFx::SpawnVFX(path, glm::vec3(position.x, position.y, 0.0f), EFFECT_LIFETIME);
}

void BattleLink::Vibrate() {
    if (GameBase::GameMain* root = GameBase::GameMain::Instance()) root->Vibrate();
}

void BattleLink::SetHealthEnabled(CreatureDock& creature, bool enabled) {
    if (auto* health = creature.GetModule<CreatureHealthModule>()) health->SetEnable(enabled);
}

int BattleLink::Health(CreatureDock& creature) {
    auto* health = creature.GetModule<CreatureHealthModule>();
    return health ? health->Health() : 0;
}

int BattleLink::MaxHealth(CreatureDock& creature) {
    // Read from the record and not from the health module, so a creature without that module still
    // reports its maximum while Health reports 0.
    const CreatureData* data = creature.CData();
    return data ? data->maxHealth : 0;
}

void BattleLink::SetHealth(CreatureDock& creature, int value) {
    if (auto* health = creature.GetModule<CreatureHealthModule>()) health->SetHealth(value);
}

void BattleLink::Heal(CreatureDock& creature, int amount) {
    if (auto* health = creature.GetModule<CreatureHealthModule>()) health->Heal(amount);
}

void BattleLink::Hurt(CreatureDock& creature, int amount) {
    if (auto* health = creature.GetModule<CreatureHealthModule>()) health->TakeHurt(amount, 1);
}

} // namespace Varkoss
