#pragma once
#include "GameBase/LocalAsset.h"
#include "Varkoss/Data/LevelData.h"

#include <vector>

namespace Varkoss {

/// The campaign levels.
class LevelSetting : public GameBase::LocalAsset<LevelSetting> {
public:
    static constexpr GameBase::ResourceAttribute Resource{"Setting/LevelSetting"};

    std::vector<LevelData> levelList;

    /// The first level with that id, or null. Points into the table.
    const LevelData* GetLevel(int id) const;

    template <class V> void VisitFields(V& v) { v("levelList", levelList); }
};

} // namespace Varkoss
