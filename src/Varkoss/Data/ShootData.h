#pragma once
#include "Varkoss/Data/RecordEnums.h"

#include <string>

namespace Varkoss {

/// A shot pattern: how many bullets of which kind leave the muzzle, in which directions and when.
struct ShootData {
    int id = 0;
    ShootType type = ShootType::None;
    std::string name;
    float atkTime = 0;     ///< pattern duration or interval, seconds
    int wave = 0;          ///< number of volleys
    float waveTime = 0;    ///< seconds between volleys
    float startAngle = 0;  ///< degrees
    float rotateAngle = 0; ///< degrees between bullets or volleys
    int bulletID = 0;      ///< BulletData id
    int bulletNum = 0;     ///< bullets per volley
    bool isAim = false;    ///< declared; not read

    template <class V> void VisitFields(V& v) {
        v("id", id);
        v("type", type);
        v("name", name);
        v("atkTime", atkTime);
        v("wave", wave);
        v("waveTime", waveTime);
        v("startAngle", startAngle);
        v("rotateAngle", rotateAngle);
        v("bulletID", bulletID);
        v("bulletNum", bulletNum);
        v("isAim", isAim);
    }
};

} // namespace Varkoss
