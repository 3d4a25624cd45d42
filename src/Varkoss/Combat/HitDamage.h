#pragma once

namespace Varkoss {

class CreatureData;
class CreatureHealthModule;
struct BulletData;

/// The damage of one bullet hit, shared by contact hits, flames and shell blasts.
struct HitDamage {
    float amount = 0.0f;
    /// 1 ordinary, else the shooter's critical display value.
    int hurtType = 1;
    bool critical = false;

    /// Rolls the critical (shooter's criRate against a uniform [0, 1] draw) and scales the
    /// bullet's damage by the shooter's atkRate (× criCoe when critical). Without a shooter
    /// record: the bare damage, never critical.
    static HitDamage Roll(const CreatureData* shooter, float baseDamage);
    /// Roll, then TakeHurt with the amount rounded up.
    static void Apply(CreatureHealthModule& target, const CreatureData* shooter, float baseDamage);
};

} // namespace Varkoss
