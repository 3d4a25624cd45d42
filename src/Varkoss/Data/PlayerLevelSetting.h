#pragma once
#include "GameBase/LocalAsset.h"
#include "Varkoss/Data/PlayerLevelData.h"

#include <vector>

namespace Varkoss {

/// The player levels: experience, rewards and turret limits.
class PlayerLevelSetting : public GameBase::LocalAsset<PlayerLevelSetting> {
public:
    static constexpr GameBase::ResourceAttribute Resource{"Setting/PlayerLevelSetting"};

    std::vector<PlayerLevelData> playerLevelList;

    /// The first entry of that level, or null.
    const PlayerLevelData* GetPlayerLevelData(int level) const;
    /// The number of entries.
    int GetMaxLevel() const { return static_cast<int>(playerLevelList.size()); }

    template <class V> void VisitFields(V& v) { v("playerLevelList", playerLevelList); }
};

} // namespace Varkoss
