/*
 * Fires volleys on a game-time clock and counts them until the cycle is full.
 */
#include "Varkoss/Combat/ShootContinuous.h"

#include "Varkoss/Combat/CreatureShootModule.h"
#include "Varkoss/Combat/ShootHelpers.h"
#include "Varkoss/World/GameWorld.h"

namespace Varkoss {

bool ShootContinuous::ShootOnce(bool isMain) {
    if (!BData) return true;
    const float now = GameWorld::GameTime();
    if (now > m_nextTime) {
        ShootModule->Shoot(*BData, isMain);
        ShootHelpers::FlashAtShootPoints(*Dock);
        // atkTime is a rate: 4 waits 0.25 seconds, while 0 or less lets a volley go on each later
        // frame.
        m_nextTime = now + (Data.atkTime > 0.0f ? 1.0f / Data.atkTime : 0.0f);
        ++m_count;
    }
    if (m_count >= Data.bulletNum) {
        m_count = 0;
        return true;
    }
    return false;
}

} // namespace Varkoss
