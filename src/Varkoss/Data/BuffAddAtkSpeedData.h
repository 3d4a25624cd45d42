#pragma once
#include "Varkoss/Data/BuffData.h"

namespace Varkoss {

/// Attack-speed boost: attacks per second rise by `addRate` (0.5 is +50 %).
struct BuffAddAtkSpeedData : BuffData {
    float addRate = 0;

    template <class V> void VisitFields(V& v) {
        BuffData::VisitFields(v);
        v("addRate", addRate);
    }
};

} // namespace Varkoss
