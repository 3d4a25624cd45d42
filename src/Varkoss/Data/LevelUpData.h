#pragma once

namespace Varkoss {

/// Tool boxes that an "upgrade all" costs at one battle level.
struct LevelUpData {
    int id = 0;
    int level = 0; ///< battle level
    int cost = 0;  ///< tool boxes to reach the next level from this one

    template <class V> void VisitFields(V& v) {
        v("id", id);
        v("level", level);
        v("cost", cost);
    }
};

} // namespace Varkoss
