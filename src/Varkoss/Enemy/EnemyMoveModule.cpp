#include "Varkoss/Enemy/EnemyMoveModule.h"

#include "Engine/Core/Prefetch.h"
#include "Engine/Core/Random.h"
#include "Varkoss/Data/GameSetting.h"
#include "Varkoss/Enemy/EnemyBattleLink.h"
#include "Varkoss/Enemy/EnemyPathField.h"
#include "Varkoss/World/GameWorld.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

namespace Varkoss {

void EnemyMoveModule::Init(const InitParams& param) {
    (void)param;
    m_rvoController = GetSceneObject()->GetComponent<Engine::Steering::NavAgent>();
    const Engine::Steering::NavAgent* agent = m_rvoController.Get();
    m_agentSeen = agent;
    m_agentLifeSeen = agent ? agent->Life().get() : nullptr;
    m_dataSeen = Dock()->Data.get();
    // Walls and map blocks hold enemies back as they hold back the car.
    if (m_rvoController) m_rvoController->followPathField = true;
    if (EnemyData* data = Dock()->Data.get()) {
        // The record is this enemy's own clone: the drawn speed stays with it for its life.
        const float offset = GameSetting::Get(&GameSetting::enemySpeedOffset);
        data->moveSpeed =
            Engine::Random::Range(data->moveSpeed * (1.0f - offset), data->moveSpeed * (1.0f + offset));
        data->turnSpeed = TURN_SPEED;
    }
    m_setTargetDelay = Engine::Random::Range(MIN_SET_TARGET_DELAY, MAX_SET_TARGET_DELAY);
    m_slows.Clear();
    // A reused enemy aims at the car on its first frame, as a new one does.
    m_nextSetTargetTime = 0.0f;
}

float EnemyMoveModule::CurrentSpeed() const {
    const float speed = Dock()->Data ? Dock()->Data->moveSpeed : 0.0f;
    return speed * m_slows.Factor();
}

void EnemyMoveModule::SetTarget(const glm::vec2& target) {
    m_targetSpeed = CurrentSpeed();
    m_rvoController->SetTarget(target, m_targetSpeed, m_targetSpeed);
}

void EnemyMoveModule::PrefetchFor(Engine::FrameHook hook) const {
    if (hook != Engine::kUpdateHook) return;
    // The addresses kept for it may be stale; a prefetch of a stale address only costs a line.
    // The transform and the agent are read beyond their first line (their objects are not
    // aligned to lines), and this module's own timer lies past the lines the dock asked for.
    const EnemyDock* dock = Dock();
    Engine::PrefetchLines(&dock->GetTransform(), 2);
    Engine::PrefetchLines(&dock->Data);
    Engine::PrefetchLines(m_agentSeen, 2);
    Engine::PrefetchLines(m_agentLifeSeen);
    Engine::PrefetchLines(&m_nextSetTargetTime);
    if (m_dataSeen) Engine::PrefetchLines(&m_dataSeen->moveSpeed);
}

void EnemyMoveModule::Update() {
    Engine::Steering::NavAgent* agent = m_rvoController.Get();
    ActorDock* car = EnemyBattleLink::Player();
    if (!agent || !car) return;
    EnemyPathField::Refresh();
    const glm::vec2 p(car->GetTransform().Position());
    Engine::Transform& t = GetTransform();
    // Steering reads transforms but never writes them: this position holds until the move below.
    const glm::vec3 selfPos = t.Position();
    const glm::vec2 self(selfPos);
    const glm::vec2 toCar = p - self;
    const float now = GameWorld::GameTime();
    if (glm::dot(toCar, toCar) < CLOSE_DISTANCE * CLOSE_DISTANCE) {
        SetTarget(p);
    } else if (now > m_nextSetTargetTime) {
        SetTarget(p);
        m_setTargetDelay = Engine::Random::Range(MIN_SET_TARGET_DELAY, MAX_SET_TARGET_DELAY);
        m_nextSetTargetTime = now + m_setTargetDelay;
    } else if (agent->HasTarget() && CurrentSpeed() != m_targetSpeed) {
        // Stepping into or out of mud changes the pace at once, not at the next refresh.
        SetTarget(agent->Target());
    }
    const glm::vec2 d = agent->Displacement(GameWorld::DeltaTime());
    t.SetPosition(selfPos + glm::vec3(d, 0.0f));
    // The agent never steps into a block, but the car may have shoved the enemy into one.
    EnemyPathField::HoldBack(*Dock(), agent->radius);
    TurnToDir(glm::vec3(d, 0.0f));
}

void EnemyMoveModule::TurnToDir(const glm::vec3& direction) {
    const glm::vec2 dir(direction);
    Engine::Transform& t = GetTransform();
    // One walk up the parent chain serves both the up axis and the turn.
    const glm::quat rotation = t.Rotation();
    const glm::vec2 up(rotation * glm::vec3(0.0f, 1.0f, 0.0f));
    if (glm::dot(dir, dir) < 1e-12f || glm::dot(up, up) < 1e-12f) return;
    // Signed angle from the direction to the up axis about (0, 0, -1); turning by it about +z
    // brings the up axis onto the direction.
    const float cross = dir.x * up.y - dir.y * up.x;
    float a = glm::degrees(std::atan2(-cross, glm::dot(dir, up)));
    const float turnSpeed = Dock()->Data ? Dock()->Data->turnSpeed : TURN_SPEED;
    const float limit = turnSpeed * GameWorld::DeltaTime();
    if (std::fabs(a) > limit) a = std::copysign(limit, a);
    t.SetRotation(rotation * glm::angleAxis(glm::radians(a), glm::vec3(0.0f, 0.0f, 1.0f)));
}

} // namespace Varkoss
