/*
 * Flies a shell along a curved path to a fixed point and damages creatures around it on landing.
 * Init loads the path and clears the target, so SetTargetPos must come after it; that call places
 * the marker, measures the blast radius and fixes the line of flight. FixedUpdate then moves the
 * shell until its flight time is up, and finishes with the explosion, the despawn and MakeDamage.
 * Without a path or a target the shell is not moved.
 */
#include "Varkoss/Combat/BulletTargetAttackModule.h"

#include "Engine/Core/Random.h"
#include "Engine/Physics/CircleCollider2D.h"
#include "Engine/Physics/Physics2D.h"
#include "GameBase/Pool/Pool.h"
#include "Varkoss/Combat/CombatFx.h"
#include "Varkoss/Combat/CreatureHealthModule.h"
#include "Varkoss/Combat/HitDamage.h"
#include "Varkoss/Data/PathSetting.h"
#include "Varkoss/Data/VFXSetting.h"
#include "Varkoss/World/GameWorld.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace Varkoss {

void BulletTargetAttackModule::Init(const InitParams&) {
    const int pathID = Dock()->BData.pathID;
    const auto paths = pathID > 0 ? PathSetting::Asset() : nullptr;
    m_path = paths ? paths->GetDataByID(pathID) : nullptr;
    m_moveTime = 0.0f;
    m_hasTarget = false;
    DespawnMarker();
}

void BulletTargetAttackModule::SetTargetPos(const glm::vec3& target) {
    m_targetPos = target;
    m_hasTarget = true;
    // Stays 0 unless a marker with a circle collider is spawned below, as the marker defines the
    // size of the blast.
    m_blastRadius = 0.0f;
    DespawnMarker();

    if (auto tmpl = BulletDock::GetObj(Dock()->BData.type, "_Target")) {
        if (Engine::SceneObject* marker = GameWorld::Pool()->Spawn(tmpl, GameWorld::SpawnParent())) {
            marker->GetTransform().SetPosition(target);
            m_targetVFX = GameWorld::Pool()->MakeRef(marker);
            if (auto* circle = marker->GetComponentInChildren<Engine::CircleCollider2D>(true)) {
                const glm::vec3 s = circle->GetTransform().LossyScale();
                // The larger axis decides: radius 0.5 under a scale of 3 by 2 gives 1.5. The value
                // is copied here, so the blast does not need the marker to exist any more.
                m_blastRadius = circle->radius * std::max(std::fabs(s.x), std::fabs(s.y));
            }
        }
    }
    m_startPos = GetTransform().Position();
    const glm::vec2 toTarget = glm::vec2(target) - glm::vec2(m_startPos);
    m_dis = glm::length(toTarget);
    // A target at the shell's own position has no direction to normalise, so up is used rather
    // than dividing by zero.
    const glm::vec2 dir = m_dis > 1e-5f ? toTarget / m_dis : glm::vec2(0.0f, 1.0f);
    m_startToEndDir = glm::vec3(dir, 0.0f);
    // Bend the flight to one side or the other, at even odds.
    const bool left = Engine::Random::Range(0, 2) == 0;
    // Both are perpendicular to the flight: for dir (1, 0) left is (0, 1) and right is (0, -1).
    m_crossDir = left ? glm::vec3(-dir.y, dir.x, 0.0f) : glm::vec3(dir.y, -dir.x, 0.0f);
}

float BulletTargetAttackModule::FlightTime() const {
    const float speed = Dock()->BData.speed;
    return speed > 0.0f ? m_dis / speed : std::numeric_limits<float>::infinity();
}

void BulletTargetAttackModule::FixedUpdate() {
    if (!m_path || !m_hasTarget) return;
    const float flight = FlightTime();
    // Fraction of the flight done. A target at zero distance gives a flight time of 0 and counts
    // as arrived at once.
    const float t = flight > 0.0f ? m_moveTime / flight : 1.0f;
    if (t < 1.0f) {
        Engine::Transform& tr = GetTransform();
        const glm::vec3 current = tr.Position();
        // Both parts scale with the distance. With distance 10, speed 5 and 0.5 seconds flown, t
        // is 0.25: the shell is 2.5 along the line, and a curve value of 0.2 puts it 2 to the
        // side.
        glm::vec3 next = m_startPos + (m_startToEndDir * t + m_crossDir * m_path->curve.Evaluate(t)) * m_dis;
        next.z = current.z;
        const glm::vec2 step = glm::vec2(next) - glm::vec2(current);
        // Points the shell along its actual step; a step of almost no length has no usable
        // direction, so the old facing stays.
        if (glm::dot(step, step) > 1e-12f) tr.SetUp(glm::vec3(step, 0.0f));
        tr.SetPosition(next);
        m_moveTime += GameWorld::FixedDeltaTime();
        return;
    }
    // Cleared first, so that a further physics step cannot set off the same blast again.
    m_hasTarget = false;
    CombatFx::SpawnVFX(VFXSetting::Get(&VFXSetting::DeathExplosion), m_targetPos);
    Dock()->Despawn();
    MakeDamage();
}

void BulletTargetAttackModule::MakeDamage() {
    BulletDock* shell = Dock();
    m_overlaps.clear();
    // Searches all layers around the target point, not the shell's position; targetMask plays no
    // part here, and the team check below does the sorting.
    Engine::Physics2D::OverlapCircleAll(glm::vec2(m_targetPos), m_blastRadius, Engine::Physics2D::AllLayers,
                                        m_overlaps);
    CreatureDock* shooter = shell->Shooter.Get();
    const CreatureData* record = shooter ? shooter->CData() : nullptr;
    // One blast per creature, however many colliders it has under the circle.
    std::array<const CreatureDock*, 64> hit{};
    size_t hitCount = 0;
    for (Engine::Collider2D* c : m_overlaps) {
        if (!c || !c->IsAlive()) continue;
        auto* dock = c->GetSceneObject()->GetComponentInParent<CreatureDock>();
        if (!dock || dock->TeamID == shell->TeamID) continue;
        if (std::find(hit.begin(), hit.begin() + static_cast<std::ptrdiff_t>(hitCount), dock) !=
            hit.begin() + static_cast<std::ptrdiff_t>(hitCount))
            continue;
        auto* health = dock->GetModule<CreatureHealthModule>();
        if (!health) continue;
        if (hitCount < hit.size()) hit[hitCount++] = dock;
        HitDamage::Apply(*health, record, shell->BData.damage);
    }
    m_overlaps.clear();
}

void BulletTargetAttackModule::OnDisable() {
    DespawnMarker();
}

void BulletTargetAttackModule::DespawnMarker() {
    // The marker goes back only while a controller exists to reach the pool through; the reference
    // is dropped either way, so repeated calls do nothing more.
    if (Engine::SceneObject* marker = m_targetVFX.Get())
        if (GameWorld::HasController()) GameWorld::Pool()->Despawn(marker);
    m_targetVFX.Reset();
}

} // namespace Varkoss
