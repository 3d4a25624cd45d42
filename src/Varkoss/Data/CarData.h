#pragma once
#include "Varkoss/Data/CreatureData.h"
#include "Varkoss/Data/RecordEnums.h"

namespace Varkoss {

/// One level of one car kind.
class CarData : public CreatureData {
public:
    int type = 0;  ///< car kind; a kind has one record per level
    int level = 0; ///< from 1
    int quality = 0;
    float energy = 0;                         ///< full rush energy
    float energyRecovery = 0;                 ///< rush energy regained per second
    int price = 0;                            ///< gold to buy or upgrade to this level
    int fragmentID = 0;                       ///< item id of the fragments this level needs
    int fragment = 0;                         ///< number of those fragments
    CarLockType lockType = CarLockType::None; ///< read on the level-1 record
    int lockCoe = 0;
    float showHP = 0;
    float showAtk = 0;
    std::string showSprite;

    std::shared_ptr<CarData> Clone() const { return std::make_shared<CarData>(*this); }
    std::shared_ptr<CreatureData> CloneCreature() const override { return Clone(); }

    template <class V> void VisitFields(V& v) {
        CreatureData::VisitFields(v);
        v("type", type);
        v("level", level);
        v("quality", quality);
        v("energy", energy);
        v("energyRecovery", energyRecovery);
        v("price", price);
        v("fragmentID", fragmentID);
        v("fragment", fragment);
        v("lockType", lockType);
        v("lockCoe", lockCoe);
        v("showHP", showHP);
        v("showAtk", showAtk);
        v("showSprite", showSprite);
    }
};

} // namespace Varkoss
