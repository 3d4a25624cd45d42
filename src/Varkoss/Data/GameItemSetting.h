#pragma once
#include "GameBase/LocalAsset.h"
#include "Varkoss/Data/GameItemData.h"

#include <vector>

namespace Varkoss {

/// Pickups of the battlefield; obstacles name them by position.
class GameItemSetting : public GameBase::LocalAsset<GameItemSetting> {
public:
    static constexpr GameBase::ResourceAttribute Resource{"Setting/GameItemSetting"};

    std::vector<GameItemData> itemList;

    template <class V> void VisitFields(V& v) { v("itemList", itemList); }
};

} // namespace Varkoss
