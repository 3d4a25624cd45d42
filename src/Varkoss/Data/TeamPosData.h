#pragma once
#include <string>

namespace Varkoss {

/// An enemy formation; `posData` is read by the enemy team.
struct TeamPosData {
    int id = 0;
    std::string posData;

    template <class V> void VisitFields(V& v) {
        v("id", id);
        v("posData", posData);
    }
};

} // namespace Varkoss
