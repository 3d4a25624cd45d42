#pragma once
#include "Varkoss/Data/BuffData.h"

namespace Varkoss {

/// Attack boost: attack rises by `addRate` (0.5 is +50 %).
struct BuffAddAtkData : BuffData {
    float addRate = 0;

    template <class V> void VisitFields(V& v) {
        BuffData::VisitFields(v);
        v("addRate", addRate);
    }
};

} // namespace Varkoss
