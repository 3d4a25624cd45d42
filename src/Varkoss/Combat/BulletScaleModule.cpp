/*
 * Grows the bullet's scale every frame until it reaches the record's attackRange, then despawns
 * it.
 */
#include "Varkoss/Combat/BulletScaleModule.h"

#include "Varkoss/World/GameWorld.h"

#include <limits>

namespace Varkoss {

void BulletScaleModule::Init(const InitParams&) {
    const BulletData& d = Dock()->BData;
    GetTransform().localScale = glm::vec3(0.0f);
    // With attackRange 4 and trackTime 2 the rate is 2 per second, so growth from 0.5 lasts 1.75
    // seconds.
    m_scale = START_SCALE;
    // No growth time: the wave is over at once.
    time = d.trackTime > 0.0f ? d.attackRange / d.trackTime : std::numeric_limits<float>::infinity();
}

void BulletScaleModule::Update() {
    m_scale += time * GameWorld::DeltaTime();
    if (m_scale < Dock()->BData.attackRange) {
        GetTransform().localScale = glm::vec3(m_scale);
        return;
    }
    Dock()->Despawn();
}

} // namespace Varkoss
