/*
 * Gives an obstacle its record, starts its modules, and finds the template for a record through a
 * path built from its type.
 */
#include "Varkoss/Obstacle/ObstacleDock.h"

#include "GameBase/ResourceManager.h"
#include "Varkoss/Entity/CreatureRecord.h"

namespace Varkoss {

void ObstacleDock::SetCData(std::shared_ptr<CreatureData> data) {
    if (auto obstacle = std::dynamic_pointer_cast<ObstacleData>(data)) Data = std::move(obstacle);
}

void ObstacleDock::Init(const InitParams& param) {
    // With an empty param the record already held stays, such as one given through SetCData.
    if (!param.empty()) Data = RecordOf<ObstacleData>(param);
    // An obstacle from the pool may have died before, so the flag is cleared for the new life.
    IsDead = false;
    // The modules have to exist before InitAllModule can hand them param.
    AddDefaultModule();
    InitAllModule(param);
}

std::string ObstacleDock::ObjPath(const ObstacleData& data) {
    return "Prefab/Actor/Obstacle/Obstacle" + std::to_string(data.type);
}

std::shared_ptr<Engine::Template> ObstacleDock::GetObj(const ObstacleData& data) {
    return GameBase::ResourceManager::Instance()->Load<Engine::Template>(ObjPath(data), true);
}

} // namespace Varkoss
