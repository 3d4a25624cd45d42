#pragma once
#include "Varkoss/Data/CreatureData.h"
#include "Varkoss/Data/RecordEnums.h"

namespace Varkoss {

/// One level of one turret kind.
class TurretData : public CreatureData {
public:
    int type = 0;  ///< turret kind
    int level = 0; ///< from 1
    int quality = 0;
    int price = 0;
    int fragmentID = 0;
    int fragment = 0;
    TurretLockType lockType = TurretLockType::None;
    int lockCoe = 0;
    float showHP = 0;
    float showAtk = 0;
    std::string showSprite;
    int resourceCost = 0; ///< tool boxes paid to place this turret in a battle
    float energy = 0;     ///< full energy of an energy turret
    float coldDown = 0;   ///< seconds before the turret button can place this turret again

    std::shared_ptr<TurretData> Clone() const { return std::make_shared<TurretData>(*this); }
    std::shared_ptr<CreatureData> CloneCreature() const override { return Clone(); }

    template <class V> void VisitFields(V& v) {
        CreatureData::VisitFields(v);
        v("type", type);
        v("level", level);
        v("quality", quality);
        v("price", price);
        v("fragmentID", fragmentID);
        v("fragment", fragment);
        v("lockType", lockType);
        v("lockCoe", lockCoe);
        v("showHP", showHP);
        v("showAtk", showAtk);
        v("showSprite", showSprite);
        v("resourceCost", resourceCost);
        v("energy", energy);
        v("coldDown", coldDown);
    }
};

} // namespace Varkoss
