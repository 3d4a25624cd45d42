/*
 * Fires single bullets on a game-time clock, turning the aim by the count so far.
 */
#include "Varkoss/Combat/ShootFanShape.h"

#include "Varkoss/Combat/CreatureShootModule.h"
#include "Varkoss/Combat/ShootHelpers.h"
#include "Varkoss/World/GameWorld.h"

namespace Varkoss {

bool ShootFanShape::ShootOnce(bool) {
    if (!BData) return true;
    const float now = GameWorld::GameTime();
    if (now > m_nextTime) {
        const Engine::Transform& t = Dock->GetTransform();
        // The count is raised only after the shot, so a rotateAngle of 15 gives 0, 15 and 30
        // degrees from the dock's current rotation.
        ShootModule->ShootAt(
            *BData, t.Position(),
            ShootHelpers::Turned(t.Rotation(), Data.rotateAngle * static_cast<float>(m_count)));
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
