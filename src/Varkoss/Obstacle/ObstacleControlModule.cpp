/*
 * Handles an obstacle's death: Init ties OnDead to the dock's "Dead" event, and OnDead leaves the
 * drop and then retires the obstacle. The object's active state marks whether it is still alive,
 * so retiring it has to come last. SpawnDrop uses nothing of the module, only its arguments and
 * the running battle.
 */
#include "Varkoss/Obstacle/ObstacleControlModule.h"

#include "GameBase/Pool/Pool.h"
#include "Varkoss/Data/GameItemSetting.h"
#include "Varkoss/Vehicle/ItemDock.h"
#include "Varkoss/World/GameModeBase.h"
#include "Varkoss/World/GameWorld.h"

namespace Varkoss {

void ObstacleControlModule::Init(const InitParams& param) {
    (void)param;
    Dock()->Register("Dead", Varkoss::Dock::Action(this, &ObstacleControlModule::OnDead));
}

Engine::SceneObject* ObstacleControlModule::SpawnDrop(int itemType, const glm::vec3& position) {
    if (itemType <= 0 || !GameWorld::HasController()) return nullptr;
    GameModeBase* mode = GameWorld::Mode();
    auto items = GameItemSetting::Asset();
    if (!mode || !items || itemType > static_cast<int>(items->itemList.size())) return nullptr;
    // Item numbers start at 1: in a table of five, 1 reads index 0 and 5 reads index 4, while 0
    // and 6 were turned away above.
    const GameItemData& record = items->itemList[static_cast<size_t>(itemType - 1)];
    auto tmpl = ItemDock::GetObj(record);
    Engine::SceneObject* obj = tmpl ? mode->Spawn(tmpl) : nullptr;
    if (!obj) return nullptr;
    obj->GetTransform().SetPosition(position);
    if (auto* item = obj->GetComponent<ItemDock>()) item->Init({record});
    return obj;
}

void ObstacleControlModule::OnDead() {
    ObstacleDock& obstacle = *Dock();
    // One drop per life, whatever number of killing blows arrive.
    if (!obstacle.GetSceneObject()->ActiveSelf()) return;
    // Read while the obstacle still stands; once despawned, its object belongs to the pool again.
    const glm::vec3 position = obstacle.GetTransform().Position();
    if (obstacle.Data) SpawnDrop(obstacle.Data->itemType, position);
    if (GameBase::Pool* pool = GameWorld::Pool())
        pool->Despawn(obstacle.GetSceneObject());
    else
        obstacle.GetSceneObject()->SetActive(false);
}

} // namespace Varkoss
