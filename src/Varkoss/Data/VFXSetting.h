#pragma once
#include "GameBase/LocalAsset.h"

#include <string>

namespace Varkoss {

/// Effect templates, as resource paths ("Prefab/VFX/Hit"): spawners load each template through
/// ResourceManager (cached) and spawn it from the mode's pool.
class VFXSetting : public GameBase::LocalAsset<VFXSetting> {
public:
    static constexpr GameBase::ResourceAttribute Resource{"Setting/VFXSetting"};

    std::string Explosion;
    std::string Hit;
    std::string DeathExplosion;
    std::string ShootFire;
    std::string RecycleTurret;
    std::string EMPExplosion;
    std::string ElectricBuff;
    std::string Shield;
    std::string Heal;
    std::string LevelUp;
    std::string MissileExplosion; ///< not used
    // Cast effects of the skills that show nothing else on the car at once.
    std::string AddAtk;
    std::string AddAtkSpeed;
    std::string MissileLaunch;
    std::string IceBurst;
    /// What is left of a dead enemy for a moment: plays its kind's "Death" clip.
    std::string EnemyCorpse;

    template <class V> void VisitFields(V& v) {
        v("Explosion", Explosion);
        v("Hit", Hit);
        v("DeathExplosion", DeathExplosion);
        v("ShootFire", ShootFire);
        v("RecycleTurret", RecycleTurret);
        v("EMPExplosion", EMPExplosion);
        v("ElectricBuff", ElectricBuff);
        v("Shield", Shield);
        v("Heal", Heal);
        v("LevelUp", LevelUp);
        v("MissileExplosion", MissileExplosion);
        v("AddAtk", AddAtk);
        v("AddAtkSpeed", AddAtkSpeed);
        v("MissileLaunch", MissileLaunch);
        v("IceBurst", IceBurst);
        v("EnemyCorpse", EnemyCorpse);
    }
};

} // namespace Varkoss
