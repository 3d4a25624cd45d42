/*
 * Scales a bullet's base damage by its shooter's stats and passes the result to the target's
 * health module.
 */
#include "Varkoss/Combat/HitDamage.h"

#include "Engine/Core/Random.h"
#include "Varkoss/Combat/CreatureHealthModule.h"
#include "Varkoss/Data/CreatureData.h"

#include <cmath>

namespace Varkoss {

HitDamage HitDamage::Roll(const CreatureData* shooter, float baseDamage) {
    HitDamage hit;
    if (!shooter) {
        hit.amount = baseDamage;
        return hit;
    }
    const float r = Engine::Random::Value();
    // The strict comparison means a criRate of 0 can't be critical, even on a draw of 0.
    hit.critical = shooter->criRate > r;
    hit.amount = shooter->atkRate * (hit.critical ? shooter->criCoe : 1.0f) * baseDamage;
    hit.hurtType = hit.critical ? shooter->showCri : 1;
    return hit;
}

void HitDamage::Apply(CreatureHealthModule& target, const CreatureData* shooter, float baseDamage) {
    const HitDamage hit = Roll(shooter, baseDamage);
    // An amount of 10.2 is dealt as 11.
    target.TakeHurt(static_cast<int>(std::ceil(hit.amount)), hit.hurtType);
}

} // namespace Varkoss
