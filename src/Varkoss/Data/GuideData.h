#pragma once
#include "Varkoss/Data/CustomedData.h"

#include <string>

namespace Varkoss {

/// One step of the guided first battle; free parameters (Wave, TurretType…) feed the step.
class GuideData : public CustomedData {
public:
    int id = 0;
    int type = 0; ///< guide-step kind
    std::string desc;

    template <class V> void VisitFields(V& v) {
        CustomedData::VisitFields(v);
        v("id", id);
        v("type", type);
        v("desc", desc);
    }
};

} // namespace Varkoss
