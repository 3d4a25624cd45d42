/*
 * Implements the skills, from the shared cooldown and factory to each concrete effect. A skill is
 * made with its own copy of a record, then Init stores the creature and reads the parameters, and
 * Cast runs UseSkill behind the cooldown. UseSkill's result decides whether the cast counts: on
 * false neither the cooldown nor the counter moves. Effects reach their targets through the mode's
 * team table, a physics query or spawned bullets. The self-destruct skill instead runs from the
 * creature's "Dead" event.
 */
#include "Varkoss/Combat/Skill.h"

#include "Engine/Core/SceneObject.h"
#include "Engine/Physics/Collider2D.h"
#include "Engine/Physics/Physics2D.h"
#include "GameBase/Pool/Pool.h"
#include "Varkoss/Combat/BulletDock.h"
#include "Varkoss/Combat/CombatFx.h"
#include "Varkoss/Combat/CreatureBuffModule.h"
#include "Varkoss/Combat/CreatureHealthModule.h"
#include "Varkoss/Combat/CreatureShootModule.h"
#include "Varkoss/Data/BulletSetting.h"
#include "Varkoss/Data/SkillSetting.h"
#include "Varkoss/Data/VFXSetting.h"
#include "Varkoss/World/GameAnalytics.h"
#include "Varkoss/World/GameModeBase.h"
#include "Varkoss/World/GameWorld.h"
#include "Varkoss/World/SteerMath.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

namespace Varkoss {

namespace {
/// Layers 0 to 27: what a skill's bullets may hit.
constexpr int SKILL_BULLET_MASK = (1 << 28) - 1;

/// Every member of the creature's team in the running mode's team table.
std::vector<ActorDock*> OwnSide(const CreatureDock& creature) {
    // The members are collected into a separate list, so callers do not walk the team table while
    // they act on actors. The creature itself is included when it is listed, and empty refs are
    // dropped.
    std::vector<ActorDock*> side;
    GameModeBase* mode = GameWorld::Mode();
    if (!mode) return side;
    auto it = mode->TeamDict.find(creature.TeamID);
    if (it == mode->TeamDict.end()) return side;
    for (const auto& ref : it->second)
        if (ActorDock* actor = ref.Get()) side.push_back(actor);
    return side;
}

// Null when the bullet table is not available, so callers check the record before they launch.
const BulletData* BulletRecord(int id) {
    auto bullets = BulletSetting::Asset();
    return bullets ? bullets->GetBulletDataByID(id) : nullptr;
}

// The pointer to member lets one lookup serve any effect path in the settings.
std::string VfxPath(std::string VFXSetting::*field) {
    auto vfx = VFXSetting::Asset();
    return vfx ? (*vfx).*field : std::string();
}

/// A skill's cast effect on its caster, turned the way the caster faces. A boost's effect rides
/// along with the car; a launch or a burst stays where it went off.
void CastVFX(std::string VFXSetting::*field, CreatureDock& caster, bool follow) {
    const std::string path = VfxPath(field);
    Engine::SceneObject* effect = follow ? CombatFx::SpawnVFXAt(path, *caster.GetSceneObject())
                                         : CombatFx::SpawnVFX(path, caster.GetTransform().Position());
    // A following effect is done here; only one left in the world needs the caster's rotation
    // copied.
    if (!effect || follow) return;
    effect->GetTransform().SetRotation(caster.GetTransform().Rotation());
    // Burst again now that it faces the right way.
    CombatFx::Replay(*effect);
}
} // namespace

// ---- the skill -------------------------------------------------------------------------------

float Skill::Time() {
    return GameWorld::GameTime();
}

float Skill::ColdDown() const {
    // Clamped because the next cast time soon lies in the past: with 12 stored, time 9.5 gives 2.5
    // and time 14 gives 0 instead of -2.
    return std::max(m_nextCastTime - Time(), 0.0f);
}

void Skill::Init(CreatureDock* creature) {
    Creature = Engine::Ref<CreatureDock>(creature);
}

// The effect runs before the cooldown is set, so a failed one can be tried again at once. With
// coldDown 10, a cast at 30 blocks further casts until 40, and a call at exactly 40 passes.
// Without Data there is no cooldown.
bool Skill::Cast(const InitParams& params) {
    if (Time() < m_nextCastTime) return false;
    if (!UseSkill(params)) return false;
    m_nextCastTime = Time() + (Data ? Data->coldDown : 0.0f);
    ++m_casts;
    // Each kind has its own cast sound, so the player hears which one fired.
    if (const std::string* sound = Data ? Data->FindCustomValue("Sound") : nullptr)
        CombatFx::PlaySound(*sound);
    GameAnalytics::Send("PowerUse", {{"Type", "Turret"},
                                     {"Name", std::to_string(Data ? Data->type : 0)},
                                     {"Level", std::to_string(Data ? Data->level : 0)}});
    return true;
}

// The returned skill is not ready to use: its creature and its parameters, such as shield or
// bulletID, are filled in by Init, which the caller must run before Cast.
std::shared_ptr<Skill> Skill::Make(const SkillData* data) {
    if (!data) return nullptr;
    std::shared_ptr<Skill> skill;
    switch (data->Type()) {
    case SkillType::AddShield:
        skill = std::make_shared<SkillAddShield>();
        break;
    case SkillType::Heal:
        skill = std::make_shared<SkillHeal>();
        break;
    case SkillType::EMP:
        skill = std::make_shared<SkillEMP>();
        break;
    case SkillType::Missile:
        skill = std::make_shared<SkillMissile>();
        break;
    case SkillType::AddAtkSpeed:
        skill = std::make_shared<SkillAddAtkSpeed>();
        break;
    case SkillType::AddAtk:
        skill = std::make_shared<SkillAddAtk>();
        break;
    case SkillType::IceBullet:
        skill = std::make_shared<SkillIceBullet>();
        break;
    default:
        return nullptr;
    }
    // Data has to be set before Init, which reads from it. The copy keeps changes to this skill's
    // record out of the shared table.
    skill->Data = data->Clone();
    return skill;
}

// A missing table or an unknown record both reach Make as null, so the result is null too.
std::shared_ptr<Skill> Skill::GetSkill(int type, int level) {
    auto table = SkillSetting::Asset();
    return Make(table ? table->GetSkillByTypeAndLevel(type, level) : nullptr);
}

std::shared_ptr<Skill> Skill::GetSkillByID(int id) {
    auto table = SkillSetting::Asset();
    return Make(table ? table->GetDataByID(id) : nullptr);
}

// ---- shield and heal -------------------------------------------------------------------------

void SkillAddShield::Init(CreatureDock* creature) {
    Skill::Init(creature);
    shield = Data ? Data->GetInt("Shield") : 0;
}

// Returns true even if no member took a shield, so the cooldown starts regardless.
bool SkillAddShield::UseSkill(const InitParams&) {
    if (CreatureDock* creature = Owner())
        for (ActorDock* actor : OwnSide(*creature))
            if (auto* health = actor->GetModule<CreatureHealthModule>()) health->AddShield(shield);
    return true;
}

void SkillHeal::Init(CreatureDock* creature) {
    Skill::Init(creature);
    heal = Data ? Data->GetInt("Heal") : 0;
}

bool SkillHeal::UseSkill(const InitParams&) {
    CreatureDock* creature = Owner();
    if (!creature) return true;
    const std::string effect = VfxPath(&VFXSetting::Heal);
    for (ActorDock* actor : OwnSide(*creature)) {
        auto* health = actor->GetModule<CreatureHealthModule>();
        // Members without a health module get neither healing nor the effect.
        if (!health) continue;
        health->Heal(heal);
        CombatFx::SpawnVFX(effect, actor->GetTransform().Position());
    }
    return true;
}

// ---- the pulse -------------------------------------------------------------------------------

void SkillEMP::Init(CreatureDock* creature) {
    Skill::Init(creature);
    m_radius = Data ? Data->GetFloat("Radius") : 0.0f;
}

bool SkillEMP::UseSkill(const InitParams&) {
    CreatureDock* creature = Owner();
    if (!creature) return true;
    const glm::vec3 centre = creature->GetTransform().Position();
    std::vector<ActorDock*> frozen;
    for (Engine::Collider2D* collider : Engine::Physics2D::OverlapCircleAll(glm::vec2(centre), m_radius)) {
        // The collider may sit on a child object, so the actor is looked for upwards through its
        // parents.
        auto* actor = collider ? collider->GetSceneObject()->GetComponentInParent<ActorDock>() : nullptr;
        if (!actor || actor->TeamID == creature->TeamID) continue;
        // An actor with several colliders is frozen once, not restarted by each of them.
        if (std::find(frozen.begin(), frozen.end(), actor) != frozen.end()) continue;
        frozen.push_back(actor);
        if (auto* buffs = actor->GetModule<CreatureBuffModule>()) buffs->AddBuff(BuffType::Freeze);
    }
    // The effect's scale follows the pulse's reach at half the radius: a radius of 4 gives a scale
    // of 2.
    if (Engine::SceneObject* effect = CombatFx::SpawnVFX(VfxPath(&VFXSetting::EMPExplosion), centre))
        effect->GetTransform().localScale = glm::vec3(m_radius * 0.5f);
    return true;
}

// ---- bullets ---------------------------------------------------------------------------------

void SkillMissile::Init(CreatureDock* creature) {
    Skill::Init(creature);
    bulletID = Data ? Data->GetInt("BulletID") : 0;
}

// Each way to fail is checked before the launch effect plays, so a false return leaves no bullet
// and no effect behind.
bool SkillMissile::UseSkill(const InitParams&) {
    CreatureDock* creature = Owner();
    const BulletData* record = BulletRecord(bulletID);
    // Nothing to launch is no cast: the player is not charged for it.
    if (!creature || !record) return false;
    auto tmpl = BulletDock::GetObj(*record);
    GameBase::Pool* pool = GameWorld::Pool();
    Engine::SceneObject* obj =
        tmpl ? pool->Spawn(tmpl, GameWorld::SpawnParent(), nullptr, MISSILE_LIFETIME) : nullptr;
    if (!obj) return false;
    auto* bullet = obj->GetComponent<BulletDock>();
    if (!bullet) {
        // An object without a BulletDock cannot be set up, so it goes back to the pool instead of
        // staying in the scene until its lifetime ends.
        pool->Despawn(obj);
        return false;
    }
    Engine::Transform& t = obj->GetTransform();
    t.SetPosition(creature->GetTransform().Position());
    t.SetRotation(creature->GetTransform().Rotation());
    bullet->TeamID = creature->TeamID;
    bullet->Shooter = Engine::Ref<CreatureDock>(creature);
    bullet->Init({record});
    // Set after Init so that this mask has the last word over whatever Init stores.
    bullet->targetMask = SKILL_BULLET_MASK;
    CastVFX(&VFXSetting::MissileLaunch, *creature, false);
    return true;
}

void SkillIceBullet::Init(CreatureDock* creature) {
    Skill::Init(creature);
    bulletID = Data ? Data->GetInt("BulletID") : 0;
    num = Data ? Data->GetInt("Num") : 0;
}

bool SkillIceBullet::UseSkill(const InitParams&) {
    // With no bullets to fire the call still counts as done; it also keeps FanAngle from being
    // asked about an empty fan.
    if (num <= 0) return true;
    CreatureDock* creature = Owner();
    const BulletData* record = BulletRecord(bulletID);
    auto* shoot = creature ? creature->GetModuleOfAddOn<CreatureShootModule>(true) : nullptr;
    // Nothing to fire with or nothing to fire is no cast: the player is not charged for it.
    if (!record || !shoot) return false;
    const Engine::Transform& t = creature->GetTransform();
    for (int i = 1; i <= num; ++i) {
        // Five bullets turn by -20, -10, 0, 10 and 20 degrees, and a single one by 0. Multiplying
        // on the right applies the turn in the creature's own frame, so the fan moves with its
        // facing.
        const glm::quat turn = glm::angleAxis(glm::radians(FanAngle(i, num)), glm::vec3(0, 0, 1));
        if (BulletDock* bullet = shoot->ShootAt(*record, t.Position(), t.Rotation() * turn))
            bullet->targetMask = SKILL_BULLET_MASK;
    }
    CastVFX(&VFXSetting::IceBurst, *creature, false);
    return true;
}

// ---- attack boosts ---------------------------------------------------------------------------

bool SkillAddAtk::UseSkill(const InitParams&) {
    // The buff needs a buff module, but the cast effect plays either way. Without an owner nothing
    // happens, yet the cast still counts.
    if (CreatureDock* creature = Owner()) {
        if (auto* buffs = creature->GetModule<CreatureBuffModule>()) buffs->AddBuff(BuffType::AddAtk);
        CastVFX(&VFXSetting::AddAtk, *creature, true);
    }
    return true;
}

bool SkillAddAtkSpeed::UseSkill(const InitParams&) {
    if (CreatureDock* creature = Owner()) {
        if (auto* buffs = creature->GetModule<CreatureBuffModule>()) buffs->AddBuff(BuffType::AddAtkSpeed);
        CastVFX(&VFXSetting::AddAtkSpeed, *creature, true);
    }
    return true;
}

// ---- self-destruct and focus ---------------------------------------------------------------

void SkillSelfDestroy::Init(CreatureDock* creature) {
    Skill::Init(creature);
    // The skill's own record comes first, then the creature's. The casts bring both to their
    // common base, since the two branches of the conditional need one type.
    const CustomedData* params =
        Data ? static_cast<const CustomedData*>(Data.get())
             : (creature ? static_cast<const CustomedData*>(creature->CData()) : nullptr);
    radius = params ? params->GetFloat("Radius", DEFAULT_RADIUS) : DEFAULT_RADIUS;
    damage = params ? params->GetFloat("Damage", DEFAULT_DAMAGE) : DEFAULT_DAMAGE;
    // The dock keeps one registration of the same action, so a pooled turret's new life adds none.
    if (creature) creature->Register("Dead", Dock::Action(this, &SkillSelfDestroy::OnDead));
}

// Called through OnDead it bypasses Cast, so no cooldown, cast sound or report is involved. The
// damage is the same at any distance inside the radius: 50 with an atkRate of 2 hurts each victim
// for 100.
bool SkillSelfDestroy::UseSkill(const InitParams&) {
    CreatureDock* creature = Owner();
    GameModeBase* mode = GameWorld::Mode();
    if (!creature || !mode) return true;
    const CreatureData* data = creature->CData();
    const float hurt = damage * (data ? data->atkRate : 1.0f);
    const glm::vec3 centre = creature->GetTransform().Position();
    std::vector<CreatureHealthModule*> victims;
    for (const auto& [team, actors] : mode->TeamDict) {
        if (team == creature->TeamID) continue;
        for (const auto& ref : actors) {
            ActorDock* actor = ref.Get();
            if (!actor || !actor->GetSceneObject()->ActiveInHierarchy()) continue;
            // The edge is exclusive: an enemy exactly at the radius is spared.
            if (SteerMath::PlaneDistance(actor->GetTransform().Position(), centre) >= radius) continue;
            if (auto* health = actor->GetModule<CreatureHealthModule>()) victims.push_back(health);
        }
    }
    // Hurt after the walk: a death takes its actor out of the team lists.
    for (CreatureHealthModule* health : victims)
        health->TakeHurt(hurt, 1);
    return true;
}

void SkillFocus::Init(CreatureDock* creature) {
    Skill::Init(creature);
    focusTime = Data ? Data->GetFloat("FocusTime") : 0.0f;
}

bool SkillFocus::UseSkill(const InitParams& params) {
    // The pointer form of any_cast gives null for a parameter of another type instead of throwing,
    // so a wrong or absent spot ends in false and starts no cooldown.
    const glm::vec3* point = params.empty() ? nullptr : std::any_cast<glm::vec3>(&params[0]);
    CreatureDock* creature = Owner();
    if (!point) return false;
    // Once a spot is given the cast counts, even if the creature is gone.
    if (creature)
        for (ActorDock* actor : OwnSide(*creature))
            if (auto* shoot = actor->GetModule<CreatureShootModule>()) shoot->SetFocus(*point, focusTime);
    return true;
}

} // namespace Varkoss
