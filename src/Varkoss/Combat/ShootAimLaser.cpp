/*
 * Runs a two-phase beam on game time: a warning line, then a laser that burns creatures on one
 * layer. Init takes a laser from the pool and ShootOnce moves it to the first shoot point on each
 * step. m_warned tells which phase is running, and m_nextTime is the game time at which that phase
 * ends.
 */
#include "Varkoss/Combat/ShootAimLaser.h"

#include "Engine/Physics/Collider2D.h"
#include "Engine/Physics/Physics2D.h"
#include "Engine/Physics/RaycastHit2D.h"
#include "Engine/Render/ParticleEmitter.h"
#include "Engine/Resources/Layers.h"
#include "GameBase/Pool/Pool.h"
#include "Varkoss/Combat/CreatureHealthModule.h"
#include "Varkoss/Combat/CreatureShootModule.h"
#include "Varkoss/Combat/LaserDock.h"
#include "Varkoss/Combat/ShootHelpers.h"
#include "Varkoss/World/GameWorld.h"

#include <algorithm>
#include <array>

namespace Varkoss {

void ShootAimLaser::Init(CreatureDock* dock) {
    Shoot::Init(dock);
    // A repeated Init gives the earlier laser back first; otherwise it would stay spawned with no
    // pattern holding it.
    if (LaserDock* old = m_laser.Get()) ShootHelpers::ReleaseHeld(old->GetSceneObject());
    m_laser.Reset();
    if (!BData || !dock) return;
    if (LaserDock* laser = ShootHelpers::SpawnHeld<LaserDock>(*BData, *dock)) {
        m_laser = GameWorld::Pool()->MakeRef(laser);
        // ShootOnce divides by this, so a zero or negative length falls back to 1.
        m_baseLength = laser->bodyBaseLength > 0.0f ? laser->bodyBaseLength : 1.0f;
        ShootHelpers::SetShown(laser->GetSceneObject(), true);
        laser->SetBodyActive(false);
        if (Engine::SceneObject* line = laser->LaserHit.Get()) {
            glm::vec3& s = line->GetTransform().localScale;
            s = glm::vec3(s.x, LASER_LENGTH, 1.0f);
        }
    }
    // Enemies burn the player's side; anyone else burns ground enemies.
    m_hitLayer = Engine::Layers::NameToLayer(dock->TeamID == 2 ? "Player" : "Enemy");
    const CreatureData* data = dock->CData();
    m_alertTime = data ? data->GetFloat("AlertTime", 0.0f) : 0.0f;
    m_laserTime = data ? data->GetFloat("LaserTime", 0.0f) : 0.0f;
    m_warned = false;
    m_lineShown = false;
    // The first warning is timed from Init, later ones from the end of the laser phase before
    // them.
    m_nextTime = GameWorld::GameTime() + m_alertTime;
}

ShootAimLaser::~ShootAimLaser() {
    if (LaserDock* laser = m_laser.Get()) ShootHelpers::ReleaseHeld(laser->GetSceneObject());
}

void ShootAimLaser::Place() {
    LaserDock* laser = m_laser.Get();
    Engine::SceneObject* point = ShootHelpers::FirstShootPos(*Dock);
    if (!laser || !point) return;
    const Engine::Transform& p = point->GetTransform();
    Engine::Transform& t = laser->GetTransform();
    // The laser's origin goes 25 units ahead of the shoot point, so a 50-unit body centred on it
    // starts at the point.
    t.SetPosition(p.Position() + p.Up() * (LASER_LENGTH * 0.5f));
    t.SetEulerZ(CreatureShootModule::GetAngle(p.Up()));
}

bool ShootAimLaser::ShootOnce(bool) {
    LaserDock* laser = m_laser.Get();
    Engine::SceneObject* point = ShootHelpers::FirstShootPos(*Dock);
    if (!laser || !point) return false;
    ShootHelpers::SetShown(laser->GetSceneObject(), true);
    Place();
    const float now = GameWorld::GameTime();

    if (!m_warned) {
        if (now < m_nextTime) {
            if (Engine::SceneObject* line = laser->LaserHit.Get()) {
                // m_lineShown restarts the particles once per showing. ActiveSelf alone would miss
                // a line that is still active itself after StopShoot has hidden the whole laser.
                if (!line->ActiveSelf() || !m_lineShown) {
                    laser->SetHitActive(true);
                    std::vector<Engine::ParticleEmitter*> emitters;
                    line->GetComponentsInChildren(emitters);
                    for (auto* e : emitters)
                        e->Play();
                    m_lineShown = true;
                }
                // Place has just put the laser 25 units ahead, so the line is set back onto the
                // shoot point.
                line->GetTransform().SetPosition(point->GetTransform().Position());
            }
            laser->SetBodyActive(false);
            return false;
        }
        // The step that ends the warning only swaps the line for the beam and starts the laser
        // clock; burning begins with the next step.
        laser->SetBodyActive(true);
        laser->SetHitActive(false);
        m_lineShown = false;
        m_warned = true;
        m_nextTime = now + m_laserTime;
        return false;
    }

    if (now < m_nextTime) {
        if (Engine::SceneObject* body = laser->body.Get()) {
            glm::vec3& s = body->GetTransform().localScale;
            // Scale is relative to the body's own length: a base of 2 needs scale 25 to cover 50
            // units.
            s = glm::vec3(s.x, LASER_LENGTH / m_baseLength, 1.0f);
        }
        const CreatureData* data = Dock->CData();
        // A rate per second times the frame time, so the total does not hang on the frame rate:
        // atkRate 10 and atkSpeed 2 over 0.02 seconds burn 0.4.
        const float amount = data ? data->atkRate * data->atkSpeed * GameWorld::DeltaTime() : 0.0f;
        const Engine::Transform& p = point->GetTransform();
        Engine::Physics2D::RaycastAll(glm::vec2(p.Position()), glm::vec2(p.Up()), Engine::Physics2D::Infinity,
                                      Engine::Physics2D::AllLayers, m_hits);
        // One burn per creature, however many of its colliders the beam crosses.
        std::array<const CreatureDock*, 32> burnt{};
        size_t burntCount = 0;
        for (const Engine::RaycastHit2D& hit : m_hits) {
            Engine::SceneObject* obj = hit.collider ? hit.collider->GetSceneObject() : nullptr;
            // The ray is cast against all layers, so other layers are dropped here, by the layer
            // of the collider's own object.
            if (!obj || obj->Layer() != m_hitLayer) continue;
            auto* dock = obj->GetComponentInParent<CreatureDock>();
            if (!dock) continue;
            auto end = burnt.begin() + static_cast<std::ptrdiff_t>(burntCount);
            if (std::find(burnt.begin(), end, dock) != end) continue;
            // The burn comes before the capacity test, which guards only the write: a full array
            // does not stop the hurt.
            if (ShootHelpers::BurnCreature(obj, Dock->TeamID, amount) && burntCount < burnt.size())
                burnt[burntCount++] = dock;
        }
        return false;
    }
    laser->SetBodyActive(false);
    m_warned = false;
    m_nextTime = now + m_alertTime;
    return true;
}

// Leaves m_warned and m_nextTime alone, so the current phase still ends at its set game time while
// the laser is hidden.
void ShootAimLaser::StopShoot() {
    if (LaserDock* laser = m_laser.Get()) ShootHelpers::SetShown(laser->GetSceneObject(), false);
    m_lineShown = false;
}

} // namespace Varkoss
