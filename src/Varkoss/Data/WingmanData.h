/*
 * Extends the creature record with a type number and makes it copyable through the base class.
 */
#pragma once
#include "Varkoss/Data/CreatureData.h"

namespace Varkoss {

/// A wingman that a turret launches.
class WingmanData : public CreatureData {
public:
    int type = 0;

    std::shared_ptr<WingmanData> Clone() const { return std::make_shared<WingmanData>(*this); }
    // Copies the full record, so a clone made through a CreatureData pointer keeps `type`.
    std::shared_ptr<CreatureData> CloneCreature() const override { return Clone(); }

    template <class V> void VisitFields(V& v) {
        CreatureData::VisitFields(v);
        v("type", type);
    }
};

} // namespace Varkoss
