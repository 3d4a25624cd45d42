/*
 * Runs the player's car and the chain of turrets it tows. The chain is held twice, as TurretList
 * with the docks' Previous and Next, and as the links between drag modules, and each method that
 * adds, removes or swaps a turret updates both. Reeling in and recycling are routines that run
 * over many frames, so they keep the shared list and check that their turret is still in it before
 * acting. Upgrades spawn a replacement, move links and state onto it, and only then give the old
 * object back to the pool.
 */
#include "Varkoss/Vehicle/CarDock.h"

#include "Engine/Core/Log.h"
#include "Engine/Input/InputSystem.h"
#include "GameBase/Pool/Pool.h"
#include "GameBase/TaskQueueManager.h"
#include "Varkoss/Data/CarSetting.h"
#include "Varkoss/Data/GameSetting.h"
#include "Varkoss/Data/SkillSetting.h"
#include "Varkoss/Data/TurretSetting.h"
#include "Varkoss/Data/VFXSetting.h"
#include "Varkoss/Entity/CreatureRecord.h"
#include "Varkoss/Progress/PlayerDataManager.h"
#include "Varkoss/Vehicle/ActorDragModule.h"
#include "Varkoss/Vehicle/BattleLink.h"
#include "Varkoss/Vehicle/CarMoveModule.h"
#include "Varkoss/Vehicle/CreatureSkillModule.h"
#include "Varkoss/Vehicle/PlayerControlModule.h"
#include "Varkoss/Vehicle/ToolBoxDock.h"
#include "Varkoss/Vehicle/TurretDock.h"
#include "Varkoss/World/GameModeBase.h"
#include "Varkoss/World/GameWorld.h"

#include <algorithm>

namespace Varkoss {

namespace {

constexpr const char* ADD_TURRET_QUEUE = "AddTurret";

std::string VFXPath(std::string VFXSetting::*field) {
    auto setting = VFXSetting::Asset();
    return setting ? (*setting).*field : std::string();
}

/// A reference to this life of the turret in the battle's pool.
GameBase::PoolRef<TurretDock> LifeOf(TurretDock* turret) {
    GameModeBase* mode = BattleLink::Mode();
    return mode && mode->Pool ? mode->Pool->MakeRef(turret) : GameBase::PoolRef<TurretDock>();
}

// The dock's own position stands in when there is no marker, the same fallback as
// ActorDragModule::TailPosition.
glm::vec3 TailOf(const Engine::Ref<Engine::SceneObject>& tail, const Engine::Transform& fallback) {
    const Engine::SceneObject* obj = tail.Get();
    return obj ? obj->GetTransform().Position() : fallback.Position();
}

} // namespace

void CarDock::SetCData(std::shared_ptr<CreatureData> data) {
    // A record of another type leaves Data null, which the methods here treat as a car without
    // data.
    Data = std::dynamic_pointer_cast<CarData>(data);
}

void CarDock::Init(const InitParams& param) {
    Data = RecordOf<CarData>(param);
    if (!Data) Engine::Log::Error("CarDock.Init: 缺少战车数据");
    // A new list is made instead of clearing the old one: after Upgrade the replacement car shares
    // that list, and running routines may hold it, so clearing it would empty a chain still in
    // use.
    TurretList = std::make_shared<TurretListType>();
    SkillsList.clear();
    // A new pool: whoever watched the previous one binds again.
    eventEnergy.UnBindAll();
    eventEnergy = GameBase::EventValue<float>(Data ? Data->energy : 0.0f);
    IsDead = false;
    AddDefaultModule();
    InitAllModule(param);
    InitAddOn(param);
    Register("Dead", Action(this, &CarDock::OnDead));
}

void CarDock::Update() {
    // The recycle key works in every state, so it is read before the Gaming-only tick.
    if (!ParentDock && Engine::Input::GetKeyDown(Engine::KeyCode::O)) RecycleTurret();
    CreatureDock::Update();
}

void CarDock::ChangeEnergy(float delta) {
    const float full = Data ? Data->energy : 0.0f;
    // Stays between 0 and the record's energy: at 90 of 100, +20 gives 100 and -120 gives 0.
    // Without a record the upper bound is 0, so the result is 0.
    SetEnergy(std::clamp(Energy() + delta, 0.0f, full));
}

void CarDock::OnDead() {
    BattleLink::GameOver(false);
}

std::shared_ptr<Engine::Template> CarDock::GetObj(const CarData& data) {
    // A prefabID of 0 means none was given: type 3 then loads "Car3", while prefabID 7 loads
    // "Car7" whatever the type.
    const int number = data.prefabID != 0 ? data.prefabID : data.type;
    return BattleLink::LoadTemplate("Prefab/Actor/Car/Car" + std::to_string(number));
}

// ---- the towing chain ----------------------------------------------------------------------

void CarDock::AddTurret(TurretDock* turret) {
    if (!turret || !TurretList) return;
    auto* turretDrag = turret->GetModule<ActorDragModule>();
    // The leader is the car for the first turret and the last turret in the list for later ones;
    // dock, drag module and tail marker are chosen together so that they describe the same link.
    CreatureDock* leader = this;
    ActorDragModule* leaderDrag = GetModule<ActorDragModule>();
    Engine::Ref<Engine::SceneObject> leaderTail = tailPos;
    if (!TurretList->empty()) {
        if (TurretDock* last = TurretList->back().Get()) {
            leader = last;
            leaderDrag = last->GetModule<ActorDragModule>();
            leaderTail = last->tailPos;
            last->Next = Engine::Ref<TurretDock>(turret);
        }
    }
    if (leaderDrag) leaderDrag->SetNext(turretDrag);
    turret->Previous = Engine::Ref<CreatureDock>(leader);
    turret->Next.Reset();

    const auto setting = GameSetting::Asset();
    const float distance = setting ? setting->spawnTurretDistance : 0.0f;
    Engine::Transform& lt = leader->GetTransform();
    Engine::Transform& tt = turret->GetTransform();
    // Placed straight behind the leader with the same heading, before the distance between the
    // tails is measured below.
    tt.SetPosition(lt.Position() - lt.Up() * distance);
    tt.SetRotation(lt.Rotation());

    turret->Head = Engine::Ref<CarDock>(this);
    // Taken before the turret is appended, so positions count from 0: the third turret gets 2.
    turret->PosIndex = static_cast<int>(TurretList->size());
    TurretList->emplace_back(turret);
    turret->TeamID = TeamID;

    // Health stays off while the turret is being reeled in; AddTurretAnime turns it on at the end.
    BattleLink::SetHealthEnabled(*turret, false);
    if (!turretDrag) return;
    // Measured from tail to tail because DragNext keeps that same distance.
    const float start = glm::distance(TailOf(leaderTail, lt), TailOf(turret->tailPos, tt));
    // The hitch length from Init is saved first, since the field is about to be overwritten.
    const float end = turretDrag->axisLength;
    // The chain holds the turret where it was placed, then reels it in.
    turretDrag->axisLength = start;
    // The routine gets a reference to this life of the turret, so a wait in the queue cannot make
    // it act on a later reuse of the same pooled object.
    const bool queued = GameBase::TaskQueueManager::Instance()->Enqueue(
        ADD_TURRET_QUEUE, AddTurretAnime(LifeOf(turret), start, end));
    if (!queued) Engine::Log::Warning("CarDock.AddTurret: 收线队列已满, 炮台保持放置时的距离");
}

Engine::Routine CarDock::AddTurretAnime(GameBase::PoolRef<TurretDock> turret, float start, float end) {
    // The list is the only member the routine reads. Upgrade passes this same list on, so the
    // check below also holds once another car has taken over the chain.
    std::shared_ptr<TurretListType> list = TurretList;
    auto stillHitched = [&] {
        TurretDock* t = turret.Get();
        return t && std::any_of(list->begin(), list->end(), [t](auto& r) { return r.Get() == t; });
    };
    float factor = 0.0f;
    float step = 0.005f;
    for (;;) {
        // Checked again after each yield, before the turret is used, as it may have been recycled,
        // removed or replaced in the meantime.
        if (!stillHitched()) co_return;
        auto* drag = turret->GetModule<ActorDragModule>();
        // A turret placed closer than its hitch length ends here at once; the longer length then
        // leaves it where it is until the leader pulls away.
        if (!drag || drag->axisLength <= end) break;
        // The step grows each frame, so the pull speeds up: factor goes 0.005, 0.015, 0.03 and
        // reaches 1.05 at the 20th pass. From 5 to 2 that pass gives 1.85.
        factor += step;
        step += 0.005f;
        drag->axisLength = start + (end - start) * factor;
        co_yield nullptr;
    }
    // Cannot be null here: there is no yield between the last check and this line.
    TurretDock* t = turret.Get();
    // Removes the overshoot of the last pass, so 1.85 in the example becomes 2.
    if (auto* drag = t->GetModule<ActorDragModule>()) drag->axisLength = end;
    BattleLink::SpawnVFX(VFXPath(&VFXSetting::DeathExplosion), TailOf(t->headPos, t->GetTransform()));
    BattleLink::SetHealthEnabled(*t, true);
    BattleLink::Vibrate();
}

void CarDock::RemoveTurret(TurretDock* turret) {
    if (!turret || !TurretList) return;
    auto it = std::find_if(TurretList->begin(), TurretList->end(),
                           [turret](const Engine::Ref<TurretDock>& r) { return r.Get() == turret; });
    // A turret of another chain, or one already removed, is left untouched and is not despawned.
    if (it == TurretList->end()) return;
    TurretList->erase(it);

    // All four neighbours are read before any link is cut, because they can only be found through
    // the turret itself.
    CreatureDock* leader = turret->Previous.Get();
    TurretDock* follower = turret->Next.Get();
    ActorDragModule* drag = turret->GetModule<ActorDragModule>();
    ActorDragModule* leaderDrag = drag ? drag->Previous : nullptr;
    ActorDragModule* followerDrag = drag ? drag->Next : nullptr;
    // Closes the gap: in A, B, C, removing B makes C follow A, and removing C leaves A without a
    // Next.
    if (leaderDrag) leaderDrag->Next = followerDrag;
    if (followerDrag) followerDrag->Previous = leaderDrag;
    if (drag) {
        drag->Previous = nullptr;
        drag->Next = nullptr;
    }
    // For the first turret the leader is the car, which is not a TurretDock; its hold on the chain
    // is the list and the drag link above.
    if (auto* leaderTurret = dynamic_cast<TurretDock*>(leader))
        leaderTurret->Next = Engine::Ref<TurretDock>(follower);
    if (follower) follower->Previous = Engine::Ref<CreatureDock>(leader);
    turret->Previous.Reset();
    turret->Next.Reset();
    // Comes after all links are cut, so the pool receives a turret that no neighbour refers to.
    BattleLink::DespawnTurret(turret);
}

void CarDock::RemoveAllTurret() {
    if (!TurretList) return;
    // The loop runs over a copy, so the member list is already empty when the despawns and their
    // listeners run.
    TurretListType copy = *TurretList;
    // Empties the shared list itself, which is how waiting reel-in and recycle routines learn that
    // they must stop.
    TurretList->clear();
    // Cuts only the car's forward link; the first turret's link back to the car is cleared in the
    // loop.
    if (auto* drag = GetModule<ActorDragModule>()) drag->SetNext(nullptr);
    for (auto& ref : copy)
        if (TurretDock* turret = ref.Get()) {
            if (auto* d = turret->GetModule<ActorDragModule>()) {
                d->Previous = nullptr;
                d->Next = nullptr;
            }
            turret->Previous.Reset();
            turret->Next.Reset();
            BattleLink::DespawnTurret(turret);
        }
}

// ---- recycling -----------------------------------------------------------------------------

void CarDock::RecycleTurret() {
    if (!TurretList || TurretList->empty()) return;
    const auto setting = GameSetting::Asset();
    const float gap = setting ? setting->recycleTurretTime : 0.0f;
    const int n = static_cast<int>(TurretList->size());
    // With a gap of 0.2 and three turrets this is 1.6. The delays are 0, 0.2 and 0.4, and
    // RecycleOne gives the boxes 1.6, 1.4 and 1.2, so delay and box time add up to 1.6 for each
    // turret.
    const float collect = gap * static_cast<float>(n) + 1.0f;
    // The tasks run on the controller, which outlives this car should it be upgraded meanwhile.
    Engine::Component* runner =
        GameWorld::HasController() ? GameWorld::Controller() : static_cast<Engine::Component*>(this);
    for (int i = 0; i < n; ++i) {
        // Goes from the back of the chain to the front, and takes all references now, because the
        // list shrinks while the routines run.
        GameBase::PoolRef<TurretDock> turret = LifeOf((*TurretList)[static_cast<size_t>(n - 1 - i)].Get());
        const float delay = gap * static_cast<float>(i);
        runner->StartRoutine(RecycleOne(turret, delay, collect));
    }
}

Engine::Routine CarDock::RecycleOne(GameBase::PoolRef<TurretDock> turret, float delaySec, float collectSec) {
    // Taken before the wait, after which the routine uses none of this car's members.
    std::shared_ptr<TurretListType> list = TurretList;
    if (delaySec > 0.0f) co_yield delaySec;
    if (list->empty()) co_return;
    TurretDock* t = turret.Get();
    // The turret may have been pooled, or swapped by UpgradeTurret, during the delay; a
    // replacement is not recycled in its stead.
    if (!t || std::none_of(list->begin(), list->end(), [t](auto& r) { return r.Get() == t; })) co_return;
    // Copied because the effect and the box need the place, while the turret is given back below.
    const glm::vec3 pos = t->GetTransform().Position();
    if (ToolBoxDock* box = BattleLink::SpawnToolBox(t->Data ? t->Data->resourceCost : 0, pos))
        box->SetCollectDealy(collectSec - delaySec);
    BattleLink::SpawnVFX(VFXPath(&VFXSetting::RecycleTurret), pos);
    // Head is read now and not at the start, since Upgrade may have put the chain under another
    // car, whose drag links must be the ones mended.
    if (CarDock* head = t->Head.Get())
        head->RemoveTurret(t);
    else
        BattleLink::DespawnTurret(t);
}

// ---- skills and in-battle upgrades ------------------------------------------------------------

void CarDock::AddSkill(int type) {
    // Only skills the player owns are found here, and the owned record decides the level that is
    // added.
    const SkillData* data = PlayerDataManager::Instance()->GetOwnedSkillData(type);
    if (!data) {
        Engine::Log::Warning("CarDock.AddSkill: 未拥有技能 type " + std::to_string(type));
        return;
    }
    if (auto* skills = GetModule<CreatureSkillModule>(true)) skills->AddSkill(*data);
}

void CarDock::UpgradeTurret(int nextLevel) {
    if (!TurretList) return;
    const auto table = TurretSetting::Asset();
    if (!table) return;
    // Goes by index because each entry is overwritten in place; the list keeps its length and
    // order.
    for (size_t i = 0; i < TurretList->size(); ++i) {
        TurretDock* old = (*TurretList)[i].Get();
        if (!old || !old->Data) continue;
        const int oldHealth = BattleLink::Health(*old);
        const int oldMax = BattleLink::MaxHealth(*old);
        if (old->Data->level >= table->GetMaxLevel(old->Data->type)) {
            // At top level the upgrade becomes a repair of half the missing health: 40 of 100
            // heals by 30 to 70. The division drops an odd point.
            BattleLink::Heal(*old, (oldMax - oldHealth) / 2);
            continue;
        }
        // nextLevel is one target level for the whole chain; a turret whose type has no record for
        // it stays as it is.
        const TurretData* record = table->GetTurretByTypeAndLevel(old->Data->type, nextLevel);
        if (!record) continue;
        TurretDock* fresh = BattleLink::SpawnTurret(*record);
        if (!fresh) continue;

        Engine::Transform& ot = old->GetTransform();
        fresh->GetTransform().SetPosition(ot.Position());
        fresh->GetTransform().SetRotation(ot.Rotation());
        // If the turret in front was swapped in the pass before, old->Previous already names its
        // replacement, because that pass updated its follower.
        fresh->Previous = old->Previous;
        fresh->Next = old->Next;
        fresh->Head = old->Head;
        fresh->PosIndex = old->PosIndex;
        fresh->TeamID = old->TeamID;

        ActorDragModule* oldDrag = old->GetModule<ActorDragModule>();
        ActorDragModule* freshDrag = fresh->GetModule<ActorDragModule>();
        ActorDragModule* leaderDrag = oldDrag ? oldDrag->Previous : nullptr;
        ActorDragModule* followerDrag = oldDrag ? oldDrag->Next : nullptr;
        // The old link lets go of both neighbours before the despawn, so that its own Unhook finds
        // nothing to change.
        if (oldDrag) {
            oldDrag->Previous = nullptr;
            oldDrag->Next = nullptr;
        }
        if (freshDrag) {
            freshDrag->Previous = leaderDrag;
            freshDrag->Next = followerDrag;
        }
        // Both neighbours must name the new link, or DragNext would stop at the gap and the rest
        // of the chain would stay behind.
        if (leaderDrag) leaderDrag->Next = freshDrag;
        if (followerDrag) followerDrag->Previous = freshDrag;
        if (auto* leaderTurret = dynamic_cast<TurretDock*>(old->Previous.Get()))
            leaderTurret->Next = Engine::Ref<TurretDock>(fresh);
        if (TurretDock* follower = old->Next.Get()) follower->Previous = Engine::Ref<CreatureDock>(fresh);

        // Counted with the old maximum: 40 of 100 becomes 70 points, even when the new turret can
        // hold more.
        BattleLink::SetHealth(*fresh, oldHealth + (oldMax - oldHealth) / 2);
        old->Previous.Reset();
        old->Next.Reset();
        BattleLink::DespawnTurret(old);
        (*TurretList)[i] = Engine::Ref<TurretDock>(fresh);
        BattleLink::SpawnVFX(VFXPath(&VFXSetting::LevelUp), fresh->GetTransform().Position());
    }
}

void CarDock::Upgrade(int nextLevel) {
    if (!Data) return;
    const auto cars = CarSetting::Asset();
    if (!cars) return;
    // Read before anything is changed; the new car's health is worked out from these at the end.
    const int oldHealth = BattleLink::Health(*this);
    const int oldMax = BattleLink::MaxHealth(*this);
    if (Data->level >= cars->GetMaxLevel(Data->type)) {
        BattleLink::Heal(*this, (oldMax - oldHealth) / 2);
        return;
    }
    const CarData* record = cars->GetCarByTypeAndLevel(Data->type, nextLevel);
    if (!record) return;
    CarDock* fresh = BattleLink::SpawnCar(*record);
    if (!fresh) return;

    fresh->TeamID = TeamID;
    fresh->GetTransform().SetPosition(GetTransform().Position());
    fresh->GetTransform().SetRotation(GetTransform().Rotation());
    // Must come before the take-over below, because Init makes an empty TurretList and clears
    // SkillsList; run later it would drop the chain and the skills.
    fresh->Init({record->Clone()});

    // Take over the chain: the same list, every turret towed and headed by the new car.
    fresh->TurretList = TurretList;
    ActorDragModule* oldDrag = GetModule<ActorDragModule>();
    ActorDragModule* first = oldDrag ? oldDrag->Next : nullptr;
    // The old car lets go first, then SetNext makes the first turret name the new car's link; the
    // links further back need no change.
    if (oldDrag) oldDrag->Next = nullptr;
    if (auto* freshDrag = fresh->GetModule<ActorDragModule>()) freshDrag->SetNext(first);
    for (auto& ref : *TurretList)
        if (TurretDock* turret = ref.Get()) turret->Head = Engine::Ref<CarDock>(fresh);
    // Only the front turret has the car as its Previous; the others follow a turret, so for them
    // changing Head is enough.
    if (!TurretList->empty())
        if (TurretDock* front = TurretList->front().Get()) front->Previous = Engine::Ref<CreatureDock>(fresh);

    fresh->SkillsList = SkillsList;
    if (auto* oldSkills = GetModule<CreatureSkillModule>()) {
        auto* freshSkills = fresh->GetModule<CreatureSkillModule>(true);
        const auto skillTable = SkillSetting::Asset();
        // The same skills (their cooldowns run on), one level up where there is one.
        for (auto& [type, skill] : oldSkills->SkillDict) {
            if (!skill || !skill->Data) continue;
            const SkillData* next = nullptr;
            // A skill at level 2 of 3 gets the level 3 record; one at its top level, or without a
            // table, keeps its data.
            if (skillTable && skill->Data->level < skillTable->GetMaxLevel(type))
                next = skillTable->GetSkillByTypeAndLevel(type, skill->Data->level + 1);
            if (next) skill->Data = next->Clone();
            freshSkills->AddSkill(skill);
        }
    }
    // Carries over a drag in progress and its direction, so steering goes on without the player
    // having to start again.
    if (auto* oldControl = GetModule<PlayerControlModule>())
        if (auto* freshControl = fresh->GetModule<PlayerControlModule>())
            freshControl->SetDragState(oldControl->IsDrag(), oldControl->MoveDir());
    if (auto* oldMove = GetModule<CarMoveModule>())
        if (auto* freshMove = fresh->GetModule<CarMoveModule>()) freshMove->SetMoveDir(oldMove->MoveDir());

    // Half the missing health is restored as in UpgradeTurret; energy is not carried over, so the
    // new car starts with its record's full amount.
    BattleLink::SetHealth(*fresh, oldHealth + (oldMax - oldHealth) / 2);
    const glm::vec3 pos = fresh->GetTransform().Position();
    // Last: this car goes back to the pool here.
    BattleLink::ReplacePlayer(this, fresh);
    BattleLink::SpawnVFX(VFXPath(&VFXSetting::LevelUp), pos);
}

} // namespace Varkoss
