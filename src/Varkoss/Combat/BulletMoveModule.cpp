#include "Varkoss/Combat/BulletMoveModule.h"

#include "Varkoss/Data/PathSetting.h"
#include "Varkoss/World/GameWorld.h"

#include <algorithm>

namespace Varkoss {

BulletMoveModule::~BulletMoveModule() {
    Land();
}

void BulletMoveModule::Init(const InitParams&) {
    const BulletData& d = Dock()->BData;
    // The table may give the bounds in either order; never let a clamp assert.
    m_acceleration = d.acceleration;
    m_minSpeed = std::min(d.minSpeed, d.maxSpeed);
    m_maxSpeed = std::max(d.minSpeed, d.maxSpeed);
    ResetSpeed();
    const auto paths = d.pathID > 0 ? PathSetting::Asset() : nullptr;
    m_path = paths ? paths->GetDataByID(d.pathID) : nullptr;
    m_startPos = GetTransform().Position();
    m_moveTime = 0.0f;
}

// Flies while enabled on a dock that is itself walked: a dock initialised while its object is
// inactive enables its modules without being in any walk, and flies once it is activated.
void BulletMoveModule::OnModuleEnable() {
    if (Dock()->IsActiveAndEnabled()) BulletFlight::Instance()->Join(*this);
}

void BulletMoveModule::OnEnable() {
    if (Enable()) BulletFlight::Instance()->Join(*this);
}

void BulletMoveModule::OnModuleDisable() {
    Land();
}

void BulletMoveModule::Land() {
    if (BulletFlight* flight = m_flight.Get()) flight->Leave(*this);
}

void BulletMoveModule::ResetSpeed() {
    Speed = Dock()->BData.speed;
}

void BulletMoveModule::MoveForward() {
    MoveForward(GetTransform());
}

void BulletMoveModule::MoveForward(Engine::Transform& t) {
    const float dt = GameWorld::FixedDeltaTime();
    if (!m_path) {
        // In the plane, as the body's MovePosition would, without reading the body (or even
        // asking whether there is one): thousands of bullets do this each step.
        const glm::vec3 delta = t.Up() * (dt * Speed);
        const glm::vec3 p = t.Position();
        t.SetPosition(glm::vec3(glm::vec2(p) + glm::vec2(delta), p.z));
        SpeedChange();
        return;
    }
    const float s = m_path->time > 0.0f ? m_moveTime / m_path->time : m_moveTime;
    const glm::vec3 offset = (t.Up() * s + t.Right() * m_path->curve.Evaluate(s)) * m_path->factor;
    t.SetPosition(m_startPos + offset);
    // Physics-step time: the flight must not depend on the frame rate.
    m_moveTime += dt;
}

void BulletMoveModule::FaceToDir(const glm::vec3& direction) {
    if (glm::dot(glm::vec2(direction), glm::vec2(direction)) <= 1e-12f) return;
    GetTransform().SetUp(glm::vec3(glm::vec2(direction), 0.0f));
}

void BulletMoveModule::SpeedChange() {
    Speed = std::clamp(Speed + m_acceleration, m_minSpeed, m_maxSpeed);
}

} // namespace Varkoss
