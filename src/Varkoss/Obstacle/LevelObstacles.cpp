/*
 * Puts a map's listed obstacles into the battle. PlaceAll walks the list on the map object,
 * FindRecord turns each entry into a table record, and Place spawns and starts the obstacle. A
 * failure at either stage costs that one obstacle and the loop goes on.
 */
#include "Varkoss/Obstacle/LevelObstacles.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/SceneObject.h"
#include "GameBase/Pool/Pool.h"
#include "Varkoss/Data/ObstacleSetting.h"
#include "Varkoss/Data/RecordFind.h"
#include "Varkoss/Obstacle/ObstacleDock.h"
#include "Varkoss/World/GameModeBase.h"

namespace Varkoss {

const ObstacleData* LevelObstacles::FindRecord(const LevelObstacleData& entry) {
    auto table = ObstacleSetting::Asset();
    if (!table) return nullptr;
    // A nonzero id decides alone: when the lookup fails, the entry's type is not tried instead.
    if (entry.id != 0) return RecordFind::ByID(table->obstacleList, entry.id);
    for (const ObstacleData& record : table->obstacleList)
        if (record.type == entry.type) return &record;
    return nullptr;
}

ObstacleDock* LevelObstacles::Place(const ObstacleData& record, const glm::vec2& position,
                                    GameModeBase& mode) {
    auto tmpl = ObstacleDock::GetObj(record);
    Engine::SceneObject* obj = tmpl ? mode.Spawn(tmpl) : nullptr;
    auto* dock = obj ? obj->GetComponent<ObstacleDock>() : nullptr;
    if (!dock) {
        Engine::Log::Error("障碍模板缺少 ObstacleDock: " + ObstacleDock::ObjPath(record));
        // The caller gets only null and could not give the object back, so it returns to the pool
        // here.
        if (obj && mode.Pool) mode.Pool->Despawn(obj);
        return nullptr;
    }
    // Set before Init, so that code run by Init finds the obstacle where it will stand.
    obj->GetTransform().SetPosition(glm::vec3(position, 0.0f));
    dock->Init({record.Clone()});
    return dock;
}

std::vector<ObstacleDock*> LevelObstacles::PlaceAll(Engine::SceneObject& map, GameModeBase& mode) {
    std::vector<ObstacleDock*> placed;
    auto* list = map.GetComponent<LevelObstacles>();
    if (!list) return placed;
    const glm::vec2 origin(map.GetTransform().Position());
    for (const LevelObstacleData& entry : list->obstacleList) {
        const ObstacleData* record = FindRecord(entry);
        if (!record) {
            Engine::Log::Warning("LevelObstacles: no obstacle record id " + std::to_string(entry.id) +
                                 " type " + std::to_string(entry.type) + " on " + map.Name());
            continue;
        }
        // Only the map's position is added, not its rotation or scale: a map at (10, 0) with an
        // entry at (2, 3) gives (12, 3).
        if (ObstacleDock* dock = Place(*record, origin + entry.pos, mode)) placed.push_back(dock);
    }
    return placed;
}

} // namespace Varkoss
