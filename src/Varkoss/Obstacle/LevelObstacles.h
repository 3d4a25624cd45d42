#pragma once
#include "Engine/Core/Component.h"
#include "Varkoss/Data/LevelObstacleData.h"

#include <vector>

namespace Engine {
class SceneObject;
}

namespace Varkoss {

class GameModeBase;
class ObstacleData;
class ObstacleDock;

/// On a map template: the obstacles of the map, placed by the battle that spawns the map.
class LevelObstacles : public Engine::Component {
public:
    std::vector<LevelObstacleData> obstacleList;

    /// The record an entry names: the obstacle table's `id`, else the first record of `type`.
    static const ObstacleData* FindRecord(const LevelObstacleData& entry);
    /// Spawns every listed obstacle of the map from the mode's pool, initialised with a clone of
    /// its record, at its position (relative to the map). Entries without a record or template
    /// are logged and skipped. Returns the obstacles placed.
    static std::vector<ObstacleDock*> PlaceAll(Engine::SceneObject& map, GameModeBase& mode);
    /// One obstacle of the record at `position`; null (logged) when its template does not make one.
    static ObstacleDock* Place(const ObstacleData& record, const glm::vec2& position, GameModeBase& mode);

    template <class V> void VisitFields(V& v) { v("obstacleList", obstacleList); }
};

} // namespace Varkoss
