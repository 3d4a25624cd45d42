#pragma once
#include <glm/vec2.hpp>

namespace Varkoss {

/// An obstacle placed in a level: the map template lists them (its LevelObstacles component).
struct LevelObstacleData {
    /// Record id in ObstacleSetting; 0 takes the first record of `type`.
    int id = 0;
    int type = 0;
    glm::vec2 pos{0.0f};

    template <class V> void VisitFields(V& v) {
        v("id", id);
        v("type", type);
        v("pos", pos);
    }
};

} // namespace Varkoss
