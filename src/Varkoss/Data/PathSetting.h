#pragma once
#include "GameBase/LocalAsset.h"
#include "Varkoss/Data/PathData.h"

#include <vector>

namespace Varkoss {

/// Curved bullet flights.
class PathSetting : public GameBase::LocalAsset<PathSetting> {
public:
    static constexpr GameBase::ResourceAttribute Resource{"Setting/PathSetting"};

    std::vector<PathData> pathList;

    /// The first record with that id, or null. Points into the table.
    const PathData* GetDataByID(int id) const;

    template <class V> void VisitFields(V& v) { v("pathList", pathList); }
};

} // namespace Varkoss
