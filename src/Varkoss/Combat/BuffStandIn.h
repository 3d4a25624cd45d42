#pragma once
#include "Varkoss/Data/RecordEnums.h"

namespace Varkoss {

class CreatureDock;

/// Stand-in for the buffs of bullets (BulletData.buff) until the buff module lands: where a
/// bullet would add a buff of that type to the creature's CreatureBuffModule it does nothing.
/// The buff library replaces the body of this one function.
inline void GiveBulletBuff(CreatureDock& target, BuffType type) {
    (void)target;
    (void)type;
}

} // namespace Varkoss
