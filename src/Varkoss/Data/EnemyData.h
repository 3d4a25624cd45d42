#pragma once
#include "Varkoss/Data/CreatureData.h"

namespace Varkoss {

/// One level of one enemy kind.
class EnemyData : public CreatureData {
public:
    int type = 0; ///< enemy kind
    int level = 0;
    int pathID = 0;   ///< declared; not read
    int toolBox = 0;  ///< tool boxes dropped when killed
    int spawnPos = 0; ///< spawn-position rule, 0 to 4
    int limit = 0;    ///< most enemies of this id alive at once in a wave; 0 means no limit

    std::shared_ptr<EnemyData> Clone() const { return std::make_shared<EnemyData>(*this); }
    std::shared_ptr<CreatureData> CloneCreature() const override { return Clone(); }

    /// Scales attack, critical chance and attack speed by `factor`, and health up to the next
    /// whole number. For clones only (enhanced waves).
    void PowerUp(float factor);

    template <class V> void VisitFields(V& v) {
        CreatureData::VisitFields(v);
        v("type", type);
        v("level", level);
        v("pathID", pathID);
        v("toolBox", toolBox);
        v("spawnPos", spawnPos);
        v("limit", limit);
    }
};

} // namespace Varkoss
