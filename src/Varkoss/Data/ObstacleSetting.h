#pragma once
#include "GameBase/LocalAsset.h"
#include "Varkoss/Data/ObstacleData.h"

#include <vector>

namespace Varkoss {

/// Obstacles (the battle reads their templates, not this list).
class ObstacleSetting : public GameBase::LocalAsset<ObstacleSetting> {
public:
    static constexpr GameBase::ResourceAttribute Resource{"Setting/ObstacleSetting"};

    std::vector<ObstacleData> obstacleList;

    template <class V> void VisitFields(V& v) { v("obstacleList", obstacleList); }
};

} // namespace Varkoss
