/*
 * Groups the three buff records into one asset, handing each to the visitor under its member name.
 */
#pragma once
#include "GameBase/LocalAsset.h"
#include "Varkoss/Data/BuffAddAtkData.h"
#include "Varkoss/Data/BuffAddAtkSpeedData.h"
#include "Varkoss/Data/BuffFreezeData.h"

namespace Varkoss {

/// One record per buff kind.
class BuffSetting : public GameBase::LocalAsset<BuffSetting> {
public:
    static constexpr GameBase::ResourceAttribute Resource{"Setting/BuffSetting"};

    // Adds no fields of its own, so its inherited VisitFields lists just time and muti.
    BuffFreezeData freezeData;
    BuffAddAtkData addAtkData;
    BuffAddAtkSpeedData addAtkSpeedData;

    template <class V> void VisitFields(V& v) {
        v("freezeData", freezeData);
        v("addAtkData", addAtkData);
        v("addAtkSpeedData", addAtkSpeedData);
    }
};

} // namespace Varkoss
