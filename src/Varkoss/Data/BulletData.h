#pragma once
#include "Varkoss/Data/RecordEnums.h"

namespace Varkoss {

/// How a bullet flies and what it does on a hit.
struct BulletData {
    int id = 0;
    int type = 0;           ///< bullet template number ("Prefab/Actor/Bullet/Bullet" + type)
    float speed = 0;        ///< start speed, world units per second
    float acceleration = 0; ///< speed change per second
    float maxSpeed = 0;
    float minSpeed = 0;
    float rotSpeed = 0;             ///< turn speed of homing bullets, degrees per second
    float damage = 0;               ///< before the shooter's atkRate
    bool cross = false;             ///< passes through targets instead of stopping
    float trackTime = 0;            ///< homing duration; growth time of growing bullets
    float attackRange = 0;          ///< final size of growing bullets
    int pathID = 0;                 ///< PathData id of a curved flight; 0 flies straight
    BuffType buff = BuffType::None; ///< applied to what the bullet hits

    template <class V> void VisitFields(V& v) {
        v("id", id);
        v("type", type);
        v("speed", speed);
        v("acceleration", acceleration);
        v("maxSpeed", maxSpeed);
        v("minSpeed", minSpeed);
        v("rotSpeed", rotSpeed);
        v("damage", damage);
        v("cross", cross);
        v("trackTime", trackTime);
        v("attackRange", attackRange);
        v("pathID", pathID);
        v("buff", buff);
    }
};

} // namespace Varkoss
