#pragma once
#include <glm/vec2.hpp>

namespace Varkoss {

/// An obstacle placed in a level; declared for authoring, read by no table.
struct LevelObstacleData {
    int type = 0;
    glm::vec2 pos{0.0f};

    template <class V> void VisitFields(V& v) {
        v("type", type);
        v("pos", pos);
    }
};

} // namespace Varkoss
