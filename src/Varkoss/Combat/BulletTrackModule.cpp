/*
 * Steers a bullet towards the actor its search module reports. Init restarts the clock and asks
 * for a search; each FixedUpdate then passes the direction of the closest active target to
 * TurnToDir until trackTime is used up.
 */
#include "Varkoss/Combat/BulletTrackModule.h"

#include "Varkoss/Combat/ActorSearchEnemyModule.h"
#include "Varkoss/World/GameWorld.h"

#include <algorithm>
#include <cmath>

namespace Varkoss {

const RequireModuleAttribute BulletTrackModule::RequireModules[1] = {RequireModule<ActorSearchEnemyModule>()};

void BulletTrackModule::Awake() {
    m_searchModule = Dock()->GetModule<ActorSearchEnemyModule>();
}

void BulletTrackModule::Init(const InitParams&) {
    time = 0.0f;
    if (!m_searchModule) m_searchModule = Dock()->GetModule<ActorSearchEnemyModule>();
    if (m_searchModule) m_searchModule->SearchNow();
}

void BulletTrackModule::FixedUpdate() {
    const BulletData& d = Dock()->BData;
    if (time >= d.trackTime) return;
    if (m_searchModule)
        if (ActorDock* target = m_searchModule->ClosestActor())
            if (target->GetSceneObject()->ActiveInHierarchy())
                TurnToDir(target->GetTransform().Position() - GetTransform().Position());
    // Counts without a target too, so time spent with nobody to chase still uses up trackTime.
    time += GameWorld::FixedDeltaTime();
}

void BulletTrackModule::TurnToDir(const glm::vec3& direction) {
    const glm::vec2 dir(direction);
    // A target at the same x and y gives no direction, so the heading stays.
    if (glm::dot(dir, dir) <= 1e-12f) return;
    Engine::Transform& t = GetTransform();
    const glm::vec2 up(t.Up());
    // Signed angle from up to the direction about the screen normal.
    const float angle = glm::degrees(std::atan2(up.x * dir.y - up.y * dir.x, glm::dot(up, dir)));
    // Physics-step time, so the turn rate does not depend on the frame rate.
    const float maxStep = Dock()->BData.rotSpeed * GameWorld::FixedDeltaTime();
    // With up (0, 1) and direction (1, 0) the angle is -90; at rotSpeed 180 and a 0.02 s step,
    // maxStep is 3.6, so this turns by -3.6 degrees. rotSpeed must not be negative, or the clamp
    // bounds would cross.
    t.Rotate(glm::vec3(0.0f, 0.0f, 1.0f), std::clamp(angle, -maxStep, maxStep));
}

void BulletTrackModule::FaceToDir(const glm::vec3& direction) {
    if (glm::dot(glm::vec2(direction), glm::vec2(direction)) <= 1e-12f) return;
    GetTransform().SetUp(glm::vec3(glm::vec2(direction), 0.0f));
}

} // namespace Varkoss
