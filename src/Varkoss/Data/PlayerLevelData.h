#pragma once
#include <string>

namespace Varkoss {

/// One player level: the experience it needs, its reward and the turret limit it allows.
struct PlayerLevelData {
    int id = 0;
    int level = 0;
    int exp = 0;           ///< experience needed
    std::string reward;    ///< "|" list of item ids
    std::string rewardNum; ///< "|" list of the amounts
    int carrigeLimit = 0;  ///< most turrets the car may carry in a battle

    template <class V> void VisitFields(V& v) {
        v("id", id);
        v("level", level);
        v("exp", exp);
        v("reward", reward);
        v("rewardNum", rewardNum);
        v("carrigeLimit", carrigeLimit);
    }
};

} // namespace Varkoss
