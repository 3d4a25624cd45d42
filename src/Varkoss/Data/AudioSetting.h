#pragma once
#include "GameBase/LocalAsset.h"

#include <string>

namespace Varkoss {

/// The game's sound clips, as resource paths ("Audio/Explosion"): loading the table loads no
/// sound; players load each clip through ResourceManager (cached) when they first play it.
class AudioSetting : public GameBase::LocalAsset<AudioSetting> {
public:
    static constexpr GameBase::ResourceAttribute Resource{"Setting/AudioSetting"};

    std::string MainBGM;
    std::string CarShoot;
    std::string Laser;
    std::string GunTurretShoot;
    std::string Explosion;
    std::string Hit;
    std::string WingmanShoot; ///< not played
    std::string Flame;        ///< not played

    template <class V> void VisitFields(V& v) {
        v("MainBGM", MainBGM);
        v("CarShoot", CarShoot);
        v("Laser", Laser);
        v("GunTurretShoot", GunTurretShoot);
        v("Explosion", Explosion);
        v("Hit", Hit);
        v("WingmanShoot", WingmanShoot);
        v("Flame", Flame);
    }
};

} // namespace Varkoss
