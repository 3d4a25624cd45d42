#pragma once
#include "GameBase/LocalAsset.h"
#include "Varkoss/Data/CarData.h"
#include "Varkoss/Data/KindLevelIndex.h"

#include <vector>

namespace Varkoss {

/// Every car kind, one record per level.
class CarSetting : public GameBase::LocalAsset<CarSetting> {
public:
    static constexpr GameBase::ResourceAttribute Resource{"Setting/CarSetting"};

    std::vector<CarData> carList;
    /// kind → level → record; built by Init, not stored in the asset.
    KindLevelIndex<CarData> carDict;

    void Init() override { carDict.Build(carList, "CarSetting"); }

    /// The first record with that id, or null. Points into the table.
    const CarData* GetDataByID(int id) const;
    /// The record of a kind at a level, or null when either is absent.
    const CarData* GetCarByTypeAndLevel(int type, int level) const { return carDict.Get(type, level); }
    /// Number of levels recorded for the kind (levels run 1, 2, … without gaps); 0 for an unknown kind.
    int GetMaxLevel(int type) const { return carDict.MaxLevel(type); }

    template <class V> void VisitFields(V& v) { v("carList", carList); }
};

} // namespace Varkoss
