#pragma once
#include "Engine/Core/Object.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Resources/Template.h"
#include "GameBase/EventValue.h"
#include "GameBase/Pool/PoolRef.h"
#include "Varkoss/Data/CarData.h"
#include "Varkoss/Entity/CreatureDock.h"
#include "Varkoss/Entity/EnergyHolder.h"

#include <memory>
#include <vector>

namespace Varkoss {

class Skill;
class TurretDock;

/// The player's armoured car: heads the towing chain of turrets, owns the battle's energy pool,
/// and adds, removes, recycles and upgrades its turrets on behalf of the campaign mode. Its death
/// ends the battle as a defeat. Its template lists at least PlayerControlModule, ActorDragModule
/// and CreatureHealthModule.
class CarDock : public CreatureDock, public EnergyHolder {
public:
    using TurretListType = std::vector<Engine::Ref<TurretDock>>;

    /// Hitch point: the first turret is towed from it; its forward axis is the steering axis.
    Engine::Ref<Engine::SceneObject> tailPos;
    /// The car's own record (a clone); set by Init.
    std::shared_ptr<CarData> Data;
    /// The turrets, nearest first. Shared so a replacement car takes over the very same list.
    std::shared_ptr<TurretListType> TurretList;
    /// Created empty by Init; the skills live in the car's CreatureSkillModule.
    std::vector<std::shared_ptr<Skill>> SkillsList;
    /// The energy pool; observers (the rush button) see every change.
    GameBase::EventValue<float> eventEnergy;

    float Energy() const override { return eventEnergy.Value(); }
    void SetEnergy(float energy) override { eventEnergy.SetValue(energy); }

    CreatureData* CData() const override { return Data.get(); }
    void SetCData(std::shared_ptr<CreatureData> data) override;

    /// params[0] is the CarData. Full energy, not dead, default modules initialised with the same
    /// params, then the add-ons; "Dead" ends the battle.
    void Init(const InitParams& param) override;

    /// Appends a turret to the chain's end, placed spawnTurretDistance behind its leader and
    /// reeled in (its health module is off until the reel-in ends).
    void AddTurret(TurretDock* turret);
    /// Unhooks the turret (the chain closes the gap) and despawns it; ignores one not in the list.
    void RemoveTurret(TurretDock* turret);
    /// Despawns every turret at once: no effects, no tool boxes.
    void RemoveAllTurret();
    /// Adds the player's owned skill of that type to the car's skill module.
    void AddSkill(int type);
    /// In-battle level-up of every turret: replaced by its record at nextLevel, or half-healed at max.
    void UpgradeTurret(int nextLevel);
    /// In-battle level-up of the car: replaced by a car at nextLevel that takes over the chain.
    void Upgrade(int nextLevel);
    /// Turns every turret back into tool boxes, the last one first, recycleTurretTime apart.
    void RecycleTurret();
    /// Energy += delta, clamped to 0 … Data.energy.
    void ChangeEnergy(float delta);
    /// Ends the battle as a defeat (campaign mode only).
    void OnDead();

    /// The car's template: "Prefab/Actor/Car/Car{prefabID or type}". Null when it does not load.
    static std::shared_ptr<Engine::Template> GetObj(const CarData& data);

    /// After ordinary components (the task-queue manager runs at 1000).
    int ExecutionOrder() const override { return 999; }
    /// The recycle key (O) in every state, then the Gaming-only module tick.
    void Update() override;

    template <class V> void VisitFields(V& v) {
        CreatureDock::VisitFields(v);
        v("tailPos", tailPos);
    }

private:
    // Pool references: a turret returned and handed out again meanwhile is not the one meant.
    Engine::Routine RecycleOne(GameBase::PoolRef<TurretDock> turret, float delaySec, float collectSec);
    Engine::Routine AddTurretAnime(GameBase::PoolRef<TurretDock> turret, float start, float end);
};

} // namespace Varkoss
