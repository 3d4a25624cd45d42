/*
 * Applies timed changes to a creature by editing the record it reads and, for a freeze, its
 * position. GetBuffByType makes the buff, Init binds it to its module and sets the end time, Start
 * applies the change, and End takes it back using what Start saved. The buffs only report their
 * remaining time; calling Update and End is left to the caller.
 */
#include "Varkoss/Combat/Buff.h"

#include "Engine/Core/Random.h"
#include "Engine/Core/SceneObject.h"
#include "GameBase/Pool/Pool.h"
#include "Varkoss/Combat/CombatFx.h"
#include "Varkoss/Combat/CreatureBuffModule.h"
#include "Varkoss/Combat/CreatureShootModule.h"
#include "Varkoss/Data/BuffSetting.h"
#include "Varkoss/Data/VFXSetting.h"
#include "Varkoss/World/GameModeBase.h"
#include "Varkoss/World/GameWorld.h"

#include <algorithm>

namespace Varkoss {

namespace {
std::shared_ptr<const BuffSetting> Settings() {
    return BuffSetting::Asset();
}

/// The shoot modules take their delay from atkSpeed once, at initialisation: a change of the
/// record's attack speed is passed on to every gun of the creature firing on that record.
void RefreshShootDelay(CreatureDock& creature) {
    const CreatureData* data = creature.CData();
    // A speed of zero has no delay, so the guns keep the one they have.
    if (!data || data->atkSpeed <= 0.0f) return;
    auto refresh = [data](ActorDock& dock) {
        auto* creatureDock = dynamic_cast<CreatureDock*>(&dock);
        // Guns firing on another record are not touched, since their attack speed did not change.
        if (!creatureDock || creatureDock->CData() != data) return;
        // Four shots per second give a delay of 0.25 s.
        if (auto* shoot = creatureDock->GetModule<CreatureShootModule>())
            shoot->shootDelay = 1.0f / data->atkSpeed;
    };
    refresh(creature);
    // The add-on list may hold the creature itself, which is already done.
    for (auto& addOn : creature.addOns)
        if (ActorDock* dock = addOn.Get(); dock && dock != &creature) refresh(*dock);
}
} // namespace

float Buff::Time() {
    return GameWorld::GameTime();
}

float Buff::RemainTime() const {
    return std::max(endTime - Time(), 0.0f);
}

void Buff::Init(CreatureBuffModule& module) {
    // Set first, because Creature() reaches the creature through the module.
    BuffModule = &module;
    const BuffData* data = Data();
    // Time runs from Init, not from Start; without settings the buff has no time left at once.
    endTime = Time() + (data ? data->time : 0.0f);
    Init();
}

CreatureDock* Buff::Creature() const {
    return BuffModule ? BuffModule->Dock() : nullptr;
}

std::unique_ptr<Buff> Buff::GetBuffByType(BuffType type) {
    std::unique_ptr<Buff> buff;
    switch (type) {
    case BuffType::Freeze:
        buff = std::make_unique<BuffFreeze>();
        break;
    case BuffType::AddAtk:
        buff = std::make_unique<BuffAddAtk>();
        break;
    case BuffType::AddAtkSpeed:
        buff = std::make_unique<BuffAddAtkSpeed>();
        break;
    // A type without a class gives null, so callers must check the result.
    default:
        return nullptr;
    }
    buff->type = type;
    return buff;
}

// ---- freeze ----------------------------------------------------------------------------------

const BuffData* BuffFreeze::Data() const {
    auto settings = Settings();
    // The settings asset is kept by its cache for the run, so the record outlives this call.
    return settings ? &settings->freezeData : nullptr;
}

void BuffFreeze::Init() {
    m_vfx.Reset();
    m_started = false;
}

void BuffFreeze::Start() {
    CreatureDock* creature = Creature();
    if (!creature) return;
    // The fixed centre for the trembling, and the place End returns to.
    m_originPos = glm::vec2(creature->GetTransform().Position());
    auto vfx = VFXSetting::Asset();
    if (vfx) {
        if (Engine::SceneObject* effect = CombatFx::SpawnVFX(
                vfx->ElectricBuff, creature->GetTransform().Position(), GameModeBase::NO_LIFETIME))
            m_vfx = GameWorld::Pool()->MakeRef(effect);
    }
    if (CreatureData* data = creature->CData()) {
        m_originSpeed = data->moveSpeed;
        data->moveSpeed = 0.0f;
    }
    // Set only once a creature was found, so Update and End do nothing after a Start that returned
    // early.
    m_started = true;
}

void BuffFreeze::Update() {
    CreatureDock* creature = Creature();
    if (!creature || !m_started) return;
    Engine::Transform& t = creature->GetTransform();
    if (Engine::SceneObject* effect = m_vfx.Get()) effect->GetTransform().SetPosition(t.Position());
    const float x = Engine::Random::Range(-TREMBLE, TREMBLE);
    const float y = Engine::Random::Range(-TREMBLE, TREMBLE);
    // The offset is added to the saved centre and not to the current position, so the creature
    // trembles without drifting; z is left as it is.
    t.SetPosition(glm::vec3(m_originPos + glm::vec2(x, y), t.Position().z));
}

void BuffFreeze::End() {
    if (!m_started) return;
    // A second End then returns early and cannot put the creature back again.
    m_started = false;
    CreatureDock* creature = Creature();
    if (creature) {
        Engine::Transform& t = creature->GetTransform();
        t.SetPosition(glm::vec3(m_originPos, t.Position().z));
    }
    // Start spawned the effect for this buff, so it goes back to the pool here unless it has
    // already gone.
    if (Engine::SceneObject* effect = m_vfx.Get()) GameWorld::Pool()->Despawn(effect);
    m_vfx.Reset();
    // Writes the saved speed over the current one, so a change made to moveSpeed during the freeze
    // does not last.
    if (creature)
        if (CreatureData* data = creature->CData()) data->moveSpeed = m_originSpeed;
}

// ---- attack and attack speed -----------------------------------------------------------------

const BuffData* BuffAddAtk::Data() const {
    auto settings = Settings();
    return settings ? &settings->addAtkData : nullptr;
}

void BuffAddAtk::Start() {
    auto settings = Settings();
    CreatureDock* creature = Creature();
    CreatureData* data = creature ? creature->CData() : nullptr;
    if (!settings || !data) return;
    const float old = data->atkRate;
    data->atkRate = old * (1.0f + settings->addAtkData.addRate);
    // Keeps the amount added, not the old value: a rate of 2 with addRate 0.5 becomes 3 and stores
    // 1. End subtracts that 1, so other changes made meanwhile survive.
    addAtk = data->atkRate - old;
}

void BuffAddAtk::End() {
    CreatureDock* creature = Creature();
    if (CreatureData* data = creature ? creature->CData() : nullptr) data->atkRate -= addAtk;
    // With the amount at zero, a repeated End subtracts nothing.
    addAtk = 0.0f;
}

const BuffData* BuffAddAtkSpeed::Data() const {
    auto settings = Settings();
    return settings ? &settings->addAtkSpeedData : nullptr;
}

void BuffAddAtkSpeed::Start() {
    auto settings = Settings();
    CreatureDock* creature = Creature();
    CreatureData* data = creature ? creature->CData() : nullptr;
    if (!settings || !data) return;
    const float old = data->atkSpeed;
    data->atkSpeed = old * (1.0f + settings->addAtkSpeedData.addRate);
    addSpeed = data->atkSpeed - old;
    // The guns hold their own delay, so the new speed has no effect on them until it is passed on.
    RefreshShootDelay(*creature);
}

void BuffAddAtkSpeed::End() {
    CreatureDock* creature = Creature();
    if (CreatureData* data = creature ? creature->CData() : nullptr) {
        data->atkSpeed -= addSpeed;
        // Must follow the subtraction, since the delay is computed from the record's current
        // speed.
        RefreshShootDelay(*creature);
    }
    addSpeed = 0.0f;
}

} // namespace Varkoss
