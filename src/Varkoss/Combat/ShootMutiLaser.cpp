/*
 * Keeps up to three pooled beams from one Init to the next and, on each shot call, shows, aims and
 * stretches those that have a target. Init must run first: it spawns the beams and builds the
 * layer masks whose order sets target priority. SearchTargets refills the slots on a timer, while
 * ShootOnce reads positions again on each call, so beams follow moving targets between searches.
 * Beam i serves slot i. Hiding a beam does not release it; that is left to Init and the
 * destructor.
 */
#include "Varkoss/Combat/ShootMutiLaser.h"

#include "GameBase/Pool/Pool.h"
#include "Varkoss/Combat/CreatureHealthModule.h"
#include "Varkoss/Combat/CreatureShootModule.h"
#include "Varkoss/Combat/LaserDock.h"
#include "Varkoss/Combat/ShootHelpers.h"
#include "Varkoss/World/GameModeBase.h"
#include "Varkoss/World/GameWorld.h"

namespace Varkoss {

void ShootMutiLaser::Init(CreatureDock* dock) {
    Shoot::Init(dock);
    // Init can run again on the same object, so beams from an earlier run are released before new
    // ones take over their refs.
    for (auto& l : m_lasers) {
        if (LaserDock* laser = l.Get()) ShootHelpers::ReleaseHeld(laser->GetSceneObject());
        l.Reset();
    }
    m_slots = {};
    m_masks.clear();
    m_nextSearchTime = 0.0f;
    if (!dock) return;
    // A mask's place in this list becomes the priority of its targets, so the order of the ability
    // codes matters: layers of the first code win.
    if (const CreatureData* data = dock->CData())
        for (int code : data->AbilityCodes())
            m_masks.push_back(static_cast<int>(CreatureData::GetLayerOfAbility(code)));
    if (!BData) return;
    GameBase::Pool* pool = GameWorld::Pool();
    // A failed spawn leaves its ref empty, and ShootOnce skips that beam.
    for (int i = 0; i < LASER_COUNT; ++i)
        if (LaserDock* laser = ShootHelpers::SpawnHeld<LaserDock>(*BData, *dock)) {
            m_lasers[static_cast<size_t>(i)] = pool->MakeRef(laser);
            if (i == 0) m_baseLength = laser->bodyBaseLength;
        }
}

ShootMutiLaser::~ShootMutiLaser() {
    for (auto& l : m_lasers)
        if (LaserDock* laser = l.Get()) ShootHelpers::ReleaseHeld(laser->GetSceneObject());
}

LaserDock* ShootMutiLaser::Laser(int index) const {
    return m_lasers[static_cast<size_t>(index)].Get();
}

// A lower priority number wins and distance breaks ties. With two empty slots and A at distance 4
// in the last, B at 3 takes the last slot, A moves to the middle and the first entry drops out. C
// at 5 then loses to both and lands in the first slot. Empty slots hold priority 99 and distance
// 99999, so they give way to real targets.
void ShootMutiLaser::Insert(ActorDock* actor, float distance, int priority) {
    // Best in the last slot; a better newcomer pushes the ones it passes towards the first.
    for (int i = LASER_COUNT - 1; i >= 0; --i) {
        const Slot& slot = m_slots[static_cast<size_t>(i)];
        const bool better =
            priority < slot.priority || (priority == slot.priority && distance < slot.distance);
        if (!better) continue;
        for (int j = 0; j < i; ++j)
            m_slots[static_cast<size_t>(j)] = m_slots[static_cast<size_t>(j + 1)];
        m_slots[static_cast<size_t>(i)] = Slot{Engine::Ref<ActorDock>(actor), distance, priority};
        return;
    }
}

void ShootMutiLaser::SearchTargets() {
    m_slots = {};
    GameModeBase* mode = GameWorld::Mode();
    const CreatureData* data = Dock->CData();
    if (!mode || !data) return;
    const glm::vec2 origin(Dock->GetTransform().Position());
    for (auto& [team, actors] : mode->TeamDict) {
        if (team == Dock->TeamID) continue;
        for (auto& ref : actors) {
            ActorDock* actor = ref.Get();
            if (!actor || !actor->GetSceneObject()->ActiveInHierarchy()) continue;
            Engine::SceneObject* body = actor->body.Get();
            if (!body || !body->ActiveInHierarchy()) continue;
            const float d = glm::length(glm::vec2(actor->GetTransform().Position()) - origin);
            if (d > data->aimDistance) continue;
            // Without ability masks the enemies all get priority 0, so distance alone decides.
            if (m_masks.empty()) {
                Insert(actor, d, 0);
                continue;
            }
            // Masking with 31 keeps the shift inside the 32-bit width; a larger shift would be
            // undefined.
            const uint32_t layerBit = 1u << (actor->GetSceneObject()->Layer() & 31);
            for (size_t m = 0; m < m_masks.size(); ++m)
                if (static_cast<uint32_t>(m_masks[m]) & layerBit) Insert(actor, d, static_cast<int>(m));
        }
    }
}

bool ShootMutiLaser::ShootOnce(bool) {
    const float now = GameWorld::GameTime();
    if (now > m_nextSearchTime) {
        SearchTargets();
        m_nextSearchTime = now + SEARCH_INTERVAL;
    }
    const CreatureData* data = Dock->CData();
    if (!data) return false;
    Engine::SceneObject* point = ShootHelpers::FirstShootPos(*Dock);
    const glm::vec3 from = point ? point->GetTransform().Position() : Dock->GetTransform().Position();
    // Damage follows frame time: atkRate 10, atkSpeed 2 and a 0.02 second frame give 0.4 per call,
    // which adds up to 20 per second.
    const float amount = data->atkRate * data->atkSpeed * GameWorld::DeltaTime();
    for (int i = 0; i < LASER_COUNT; ++i) {
        LaserDock* laser = m_lasers[static_cast<size_t>(i)].Get();
        if (!laser) continue;
        ActorDock* actor = m_slots[static_cast<size_t>(i)].actor.Get();
        if (!actor || !actor->IsActiveAndEnabled()) {
            ShootHelpers::SetShown(laser->GetSceneObject(), false);
            continue;
        }
        const glm::vec3 to = actor->GetTransform().Position();
        const float d = glm::length(glm::vec2(to) - glm::vec2(from));
        // The target may have moved since the last search, so range is checked again, here from
        // the shoot point rather than the dock's centre.
        if (d > data->aimDistance) {
            ShootHelpers::SetShown(laser->GetSceneObject(), false);
            continue;
        }
        ShootHelpers::SetShown(laser->GetSceneObject(), true);
        Engine::Transform& t = laser->GetTransform();
        t.SetPosition(from);
        t.SetEulerZ(CreatureShootModule::GetAngle(to - from));
        laser->Stretch(d);
        if (Engine::SceneObject* hit = laser->LaserHit.Get()) hit->GetTransform().SetPosition(to);
        if (auto* health = actor->GetModule<CreatureHealthModule>()) health->TakeHurt(amount);
    }
    if (ActorDock* best = m_slots[LASER_COUNT - 1].actor.Get(); best && best->IsActiveAndEnabled()) {
        const glm::vec2 dir =
            glm::vec2(best->GetTransform().Position()) - glm::vec2(Dock->GetTransform().Position());
        // A target right on top of the dock gives no direction, so the dock keeps its heading.
        if (glm::dot(dir, dir) > 1e-12f) Dock->GetTransform().SetUp(glm::vec3(dir, 0.0f));
    }
    return false;
}

void ShootMutiLaser::StopShoot() {
    for (auto& l : m_lasers)
        if (LaserDock* laser = l.Get()) ShootHelpers::SetShown(laser->GetSceneObject(), false);
}

} // namespace Varkoss
