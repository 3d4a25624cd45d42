#pragma once
#include "Varkoss/Data/CreatureData.h"

namespace Varkoss {

/// An obstacle on the battlefield.
class ObstacleData : public CreatureData {
public:
    int type = 0;
    float slowDownRate = 0; ///< above 0 the obstacle slows what runs into it
    int itemType = 0;       ///< above 0: drops GameItemSetting.itemList[itemType - 1] when destroyed
    bool block = false;     ///< declared; not read

    std::shared_ptr<ObstacleData> Clone() const { return std::make_shared<ObstacleData>(*this); }
    std::shared_ptr<CreatureData> CloneCreature() const override { return Clone(); }

    template <class V> void VisitFields(V& v) {
        CreatureData::VisitFields(v);
        v("type", type);
        v("slowDownRate", slowDownRate);
        v("itemType", itemType);
        v("block", block);
    }
};

} // namespace Varkoss
