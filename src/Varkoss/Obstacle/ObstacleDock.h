#pragma once
#include "Engine/Resources/Template.h"
#include "Varkoss/Data/ObstacleData.h"
#include "Varkoss/Entity/CreatureDock.h"

#include <memory>
#include <string>

namespace Varkoss {

/// A destructible obstacle: a creature with its own copy of an obstacle record.
class ObstacleDock : public CreatureDock {
public:
    std::shared_ptr<ObstacleData> Data;

    CreatureData* CData() const override { return Data.get(); }
    /// Takes an obstacle record as Data; any other record is ignored.
    void SetCData(std::shared_ptr<CreatureData> data) override;

    /// param[0] is the ObstacleData: not dead, default modules added and initialised with param.
    void Init(const InitParams& param) override;

    /// "Prefab/Actor/Obstacle/Obstacle{type}", loaded (cached); null when it does not load.
    static std::shared_ptr<Engine::Template> GetObj(const ObstacleData& data);
    static std::string ObjPath(const ObstacleData& data);

    template <class V> void VisitFields(V& v) { CreatureDock::VisitFields(v); }
};

} // namespace Varkoss
