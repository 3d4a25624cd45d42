/*
 * Drives the car along a cached heading, m_moveDir, at a speed made of a base and a rush share.
 * Two paths change that heading: TurnToDir for steering and SlideAlongWall for wall contact. They
 * share the contact count and the last wall normal, which the collision callbacks keep up to date
 * and TurnToDir reads to refuse a direction. Init has to run first, as it looks up the layers,
 * radius and base speed the rest relies on. The callbacks arrive only between OnModuleEnable and
 * OnModuleDisable.
 */
#include "Varkoss/Vehicle/CarMoveModule.h"

#include "Engine/Core/Transform.h"
#include "Engine/Physics/CircleCollider2D.h"
#include "Engine/Physics/Collision2D.h"
#include "Engine/Resources/Layers.h"
#include "GameBase/Util/RandomUtil.h"
#include "Varkoss/Combat/CollisionHandler2D.h"
#include "Varkoss/Data/GameSetting.h"
#include "Varkoss/Vehicle/CarDock.h"
#include "Varkoss/World/GameWorld.h"
#include "Varkoss/World/SteerMath.h"

#include <cmath>

namespace Varkoss {

namespace {

/// World radius of a circle collider: its radius times the larger of the object's x and y scale.
float WorldRadius(const Engine::CircleCollider2D& circle) {
    // Absolute values keep a mirrored object, with a negative scale, from giving a negative
    // radius: radius 0.5 at scale (2, -3) gives 1.5.
    const glm::vec3 s = circle.GetTransform().LossyScale();
    return circle.radius * std::max(std::abs(s.x), std::abs(s.y));
}

} // namespace

void CarMoveModule::Init(const InitParams&) {
    m_obstacleLayer = Engine::Layers::NameToLayer("StaticObstacle");
    m_enemyLayer = Engine::Layers::NameToLayer("Enemy");
    // Without a circle collider m_radius keeps its earlier value, 0.5 on a fresh module.
    if (auto* circle = GetSceneObject()->GetComponentInChildren<Engine::CircleCollider2D>(true))
        m_radius = WorldRadius(*circle);
    const CarData* data = Dock()->Data.get();
    m_baseSpeed = data ? data->moveSpeed : 0.0f;
    m_speedChange = 0.0f;
    // The rush is dropped by zeroing its fields rather than through EndRush, so nothing is
    // subtracted from the fresh m_speedChange.
    m_rushAdd = 0.0f;
    m_isRush = false;
    m_touchCount = 0;
    m_wallNormalVec = glm::vec3(0.0f);
    m_moveDir = GetTransform().Up();
    m_isControl = true;
    m_slows.Clear();
    Engine::SceneObject* trail = GetSceneObject()->Find(RUSH_TRAIL);
    m_trail = trail ? trail->GetComponent<Engine::ParticleEmitter>() : nullptr;
    ShowTrail(false);
}

void CarMoveModule::ShowTrail(bool on) {
    // Play and Stop are called only on a real change, and a template without the emitter makes
    // this a no-op.
    Engine::ParticleEmitter* trail = m_trail.Get();
    if (!trail || trail->IsPlaying() == on) return;
    // Stopped without clearing: the last of the trail fades where it was left.
    if (on)
        trail->Play();
    else
        trail->Stop();
}

void CarMoveModule::Rush() {
    if (m_isRush) return;
    const auto setting = GameSetting::Asset();
    m_isRush = true;
    // The added amount is stored, so EndRush need not work it out again. With base speed 4 and
    // rate 0.5 it is 2, and Speed() goes from 4 to 6 and back.
    m_rushAdd = (setting ? setting->rushSpeedRate : 0.0f) * m_baseSpeed;
    m_speedChange += m_rushAdd;
    ShowTrail(true);
}

void CarMoveModule::EndRush() {
    if (!m_isRush) return;
    m_isRush = false;
    m_speedChange -= m_rushAdd;
    m_rushAdd = 0.0f;
    ShowTrail(false);
}

// Unlike EndRush, which takes off only the rush share, this discards the whole of m_speedChange.
void CarMoveModule::ResetSpeed() {
    m_speedChange = 0.0f;
    m_rushAdd = 0.0f;
    m_isRush = false;
    ShowTrail(false);
}

void CarMoveModule::TurnToDir(const glm::vec3& direction) {
    glm::vec3 dir(direction.x, direction.y, 0.0f);
    if (glm::dot(dir, dir) <= 1e-12f) return;
    // Against a wall, a direction pointing into it is refused: the car can only slide or leave.
    if (m_touchCount > 0 && SteerMath::Angle(dir, m_wallNormalVec) > 90.0f) return;
    Engine::Transform& t = GetTransform();
    const float turnSpeed = Dock()->Data ? Dock()->Data->turnSpeed : 0.0f;
    const float limit = turnSpeed * GameWorld::DeltaTime();
    // The turn still needed is cut to this frame's limit: at turnSpeed 90 and a frame of 0.02 s
    // that is 1.8°, so a 30° turn takes 17 frames.
    const float a = glm::clamp(SteerMath::SignedAngle(dir, t.Up(), SteerMath::BACK), -limit, limit);
    const Engine::SceneObject* tail = Dock()->tailPos.Get();
    const glm::vec3 pivot = tail ? tail->GetTransform().Position() : t.Position();
    const glm::vec3 axis = tail ? tail->GetTransform().Forward() : t.Forward();
    // Turning about the hitch leaves the hitch in place while the car's body swings around it, so
    // the car's position changes too. Without a tail it turns on the spot.
    t.RotateAround(pivot, axis, a);
    m_moveDir = t.Up();
}

void CarMoveModule::Update() {
    if (!m_isRush) return;
    const auto setting = GameSetting::Asset();
    const float cost =
        (setting ? static_cast<float>(setting->rushEnergyCost) : 0.0f) * GameWorld::DeltaTime();
    // The comparison is strict, so a rush ends rather than spend the last of the energy: at cost
    // 20 per second and a frame of 0.05 s, a car with exactly 1 left keeps it and stops rushing.
    if (cost < Dock()->Energy())
        Dock()->ChangeEnergy(-cost);
    else
        EndRush();
}

void CarMoveModule::FixedUpdate() {
    // Speed 6, a physics step of 0.02 s and a slow factor of 0.5 give 0.06 units.
    float step = GameWorld::FixedDeltaTime() * Speed() * m_slows.Factor();
    if (!m_isControl) {
        const auto setting = GameSetting::Asset();
        // uncontrolSpeed acts as a multiplier on the step, not as a speed of its own.
        step *= setting ? setting->uncontrolSpeed : 1.0f;
    }
    GetTransform().Translate(m_moveDir * step);
}

void CarMoveModule::OnCollisionEnter(const Engine::Collision2D& collision) {
    const Engine::SceneObject* other = collision.GetSceneObject();
    if (other && other->Layer() == m_obstacleLayer) ++m_touchCount;
}

void CarMoveModule::OnCollisionExit(const Engine::Collision2D& collision) {
    const Engine::SceneObject* other = collision.GetSceneObject();
    // Init sets the count to zero, so an exit may arrive for a contact that is no longer counted;
    // the guard keeps the count from going negative.
    if (other && other->Layer() == m_obstacleLayer && m_touchCount > 0) --m_touchCount;
}

void CarMoveModule::OnCollisionStay(const Engine::Collision2D& collision) {
    const Engine::SceneObject* other = collision.GetSceneObject();
    // SlideAlongWall divides by contactCount, so a report without contacts must stop here.
    if (!other || collision.contactCount <= 0) return;
    // Physics keeps reporting while the battle is paused; the car must not turn or push then.
    if (!GameWorld::IsGaming()) return;
    if (other->Layer() == m_obstacleLayer)
        SlideAlongWall(collision);
    else if (other->Layer() == m_enemyLayer)
        ShoveEnemy(collision);
}

void CarMoveModule::SlideAlongWall(const Engine::Collision2D& collision) {
    glm::vec2 sum(0.0f);
    for (int i = 0; i < collision.contactCount; ++i)
        sum += collision.GetContact(i).point;
    const glm::vec3 c(sum / static_cast<float>(collision.contactCount), 0.0f);

    Engine::Transform& t = GetTransform();
    glm::vec3 pos = t.Position();
    glm::vec3 away(pos.x - c.x, pos.y - c.y, 0.0f);
    if (glm::dot(away, away) <= 1e-12f) return; // centre on the wall: no way out to choose
    const glm::vec3 n = glm::normalize(away) * m_radius;
    // The centre is put at 99% of the radius from the mean contact point, 0.495 for radius 0.5, so
    // the circle still reaches slightly past that point.
    t.SetPosition(glm::vec3(c.x + 0.99f * n.x, c.y + 0.99f * n.y, pos.z));
    m_wallNormalVec = n;

    // The angle is measured from the direction into the wall: 0 is head-on, 90 is parallel to it.
    const float a = SteerMath::SignedAngle(-n, t.Up(), SteerMath::BACK);
    float turn = 10.0f;
    // The turn is trimmed so that the heading settles at 90°, along the wall: at 60° the full 10°
    // is applied, at 85° only 5°.
    if (std::abs(a) + 10.0f > 90.0f) turn = 90.0f - std::abs(a);
    if (a > 0.0f)
        turn = -turn;
    else if (a == 0.0f && GameBase::Util::RandomUtil::RandomBool())
        turn = -turn;
    t.Rotate(t.Forward(), turn);
    // FixedUpdate drives along m_moveDir, not the transform's up, so the cached heading has to
    // follow the rotation.
    m_moveDir = t.Up();
}

void CarMoveModule::ShoveEnemy(const Engine::Collision2D& collision) {
    Engine::Collider2D* collider = collision.collider;
    if (!collider) return;
    const auto* circle = dynamic_cast<const Engine::CircleCollider2D*>(collider);
    // A collider that is not a circle counts as radius 0, which puts the enemy's position right on
    // the edge of the car's circle.
    const float enemyRadius = circle ? WorldRadius(*circle) : 0.0f;
    // Move the enemy as a whole: its dock's object, which may be an ancestor of the collider.
    Engine::SceneObject* enemyObj = collider->GetSceneObject();
    if (auto* dock = enemyObj->GetComponentInParent<ActorDock>()) enemyObj = dock->GetSceneObject();
    Engine::Transform& enemy = enemyObj->GetTransform();
    const glm::vec3 carPos = GetTransform().Position();
    const glm::vec3 enemyPos = enemy.Position();
    glm::vec3 dir(enemyPos.x - carPos.x, enemyPos.y - carPos.y, 0.0f);
    // With both centres in the same place there is no direction to normalise, so the enemy is
    // pushed out ahead of the car.
    if (glm::dot(dir, dir) <= 1e-12f) dir = GetTransform().Up();
    dir = glm::normalize(dir);
    // Radii 0.3 and 0.5 place the enemy 0.8 from the car's centre, so the circles just touch.
    const float reach = enemyRadius + m_radius;
    enemy.SetPosition(glm::vec3(carPos.x + dir.x * reach, carPos.y + dir.y * reach, enemyPos.z));
}

} // namespace Varkoss

namespace Varkoss {

void CarMoveModule::OnModuleEnable() {
    Subscribe(true);
}

void CarMoveModule::OnModuleDisable() {
    Subscribe(false);
}

void CarMoveModule::Subscribe(bool on) {
    if (on) {
        CollisionHandler2D* handler = GetSceneObject()->GetComponent<CollisionHandler2D>();
        if (!handler) return;
        // The relay is remembered so that disabling unsubscribes from the very one that was
        // subscribed to. If none was found, Handler stays empty and disabling does nothing.
        Handler = Engine::Ref<CollisionHandler2D>(handler);
        handler->CollisionEnterEvent.Subscribe({this, &CarMoveModule::OnCollisionEnter});
        handler->CollisionStayEvent.Subscribe({this, &CarMoveModule::OnCollisionStay});
        handler->CollisionExitEvent.Subscribe({this, &CarMoveModule::OnCollisionExit});
    } else if (CollisionHandler2D* handler = Handler.Get()) {
        handler->CollisionEnterEvent.Unsubscribe({this, &CarMoveModule::OnCollisionEnter});
        handler->CollisionStayEvent.Unsubscribe({this, &CarMoveModule::OnCollisionStay});
        handler->CollisionExitEvent.Unsubscribe({this, &CarMoveModule::OnCollisionExit});
        Handler.Reset();
    }
}

} // namespace Varkoss
