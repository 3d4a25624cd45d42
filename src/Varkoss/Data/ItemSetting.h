#pragma once
#include "GameBase/LocalAsset.h"
#include "Varkoss/Data/ItemData.h"

#include <vector>

namespace Varkoss {

/// The bag items: names, pictures and descriptions.
class ItemSetting : public GameBase::LocalAsset<ItemSetting> {
public:
    static constexpr GameBase::ResourceAttribute Resource{"Setting/ItemSetting"};

    std::vector<ItemData> itemList;

    /// The first record with that id, or null. Points into the table.
    const ItemData* GetDataByID(int id) const;

    template <class V> void VisitFields(V& v) { v("itemList", itemList); }
};

} // namespace Varkoss
