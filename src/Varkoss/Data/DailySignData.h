#pragma once
#include <string>

namespace Varkoss {

/// One day of the sign-in week: what signing in on it pays.
struct DailySignData {
    int id = 0;
    int day = 0;           ///< 1 to the week's length
    std::string reward;    ///< "|" list of item ids
    std::string rewardNum; ///< "|" list of the amounts

    template <class V> void VisitFields(V& v) {
        v("id", id);
        v("day", day);
        v("reward", reward);
        v("rewardNum", rewardNum);
    }
};

} // namespace Varkoss
