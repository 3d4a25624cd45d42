/*
 * Turns physics contacts with an obstacle into damage and slowing. Collision and trigger reports
 * all lead to OnContactBegin or OnContactEnd, which look up the creature behind the touched
 * object. A plain mover has its Speed changed and later reset, while steering enemies and cars
 * keep a set of slowing sources that this module joins and leaves. m_slowed lists the latter, so
 * that OnModuleDisable can withdraw from them. Awake has to find the Handler before the module is
 * enabled, or no contact is heard.
 */
#include "Varkoss/Obstacle/ObstacleCollideModule.h"

#include "Engine/Physics/Collider2D.h"
#include "Engine/Physics/Collision2D.h"
#include "Engine/Resources/Layers.h"
#include "Varkoss/Combat/CollisionHandler2D.h"
#include "Varkoss/Combat/CreatureHealthModule.h"
#include "Varkoss/Enemy/EnemyMoveModule.h"
#include "Varkoss/Entity/CreatureRecord.h"
#include "Varkoss/Vehicle/ActorMoveModule.h"
#include "Varkoss/Vehicle/CarDock.h"
#include "Varkoss/Vehicle/CarMoveModule.h"
#include "Varkoss/World/GameWorld.h"

#include <algorithm>

namespace Varkoss {
namespace {
// The collider may sit on a child object, so the search goes up through the parents.
CreatureDock* CreatureOf(Engine::SceneObject* obj) {
    return obj ? obj->GetComponentInParent<CreatureDock>() : nullptr;
}

/// The slowing count of a walker that steers (enemy) or drives (car); null for anything else.
SlowSources* SlowsOf(CreatureDock& creature) {
    // The enemy module is asked first, so a creature with both modules would be slowed through
    // that one alone.
    if (auto* move = creature.GetModule<EnemyMoveModule>()) return &move->Slows();
    if (auto* move = creature.GetModule<CarMoveModule>()) return &move->Slows();
    return nullptr;
}
} // namespace

void ObstacleCollideModule::Awake() {
    Handler = GetSceneObject()->GetComponent<CollisionHandler2D>();
}

void ObstacleCollideModule::Init(const InitParams& param) {
    Data = RecordOf<ObstacleData>(param);
}

// Each subscription here needs its match in OnModuleDisable, or the handler would go on calling a
// disabled module.
void ObstacleCollideModule::OnModuleEnable() {
    if (!Handler) return;
    Handler->CollisionEnterEvent.Subscribe({this, &ObstacleCollideModule::OnCollisionEnter});
    Handler->CollisionExitEvent.Subscribe({this, &ObstacleCollideModule::OnCollisionExit});
    Handler->TriggerEnterEvent.Subscribe({this, &ObstacleCollideModule::OnTriggerEnter});
    Handler->TriggerExitEvent.Subscribe({this, &ObstacleCollideModule::OnTriggerExit});
}

void ObstacleCollideModule::OnModuleDisable() {
    // An obstacle that goes (destroyed, or the battle ends) hears no contact end: it lets go of
    // whatever it was slowing.
    for (auto& ref : m_slowed)
        if (CreatureDock* creature = ref.Get())
            if (SlowSources* slows = SlowsOf(*creature)) slows->Remove(this);
    // An obstacle enabled again after this starts with no creature on its list.
    m_slowed.clear();
    if (!Handler) return;
    Handler->CollisionEnterEvent.Unsubscribe({this, &ObstacleCollideModule::OnCollisionEnter});
    Handler->CollisionExitEvent.Unsubscribe({this, &ObstacleCollideModule::OnCollisionExit});
    Handler->TriggerEnterEvent.Unsubscribe({this, &ObstacleCollideModule::OnTriggerEnter});
    Handler->TriggerExitEvent.Unsubscribe({this, &ObstacleCollideModule::OnTriggerExit});
}

void ObstacleCollideModule::OnCollisionEnter(const Engine::Collision2D& collision) {
    OnContactBegin(collision.GetSceneObject());
}
void ObstacleCollideModule::OnCollisionExit(const Engine::Collision2D& collision) {
    OnContactEnd(collision.GetSceneObject());
}
void ObstacleCollideModule::OnTriggerEnter(Engine::Collider2D* other) {
    OnContactBegin(other ? other->GetSceneObject() : nullptr);
}
void ObstacleCollideModule::OnTriggerExit(Engine::Collider2D* other) {
    OnContactEnd(other ? other->GetSceneObject() : nullptr);
}

void ObstacleCollideModule::OnContactBegin(Engine::SceneObject* other) {
    // A contact turned away here is not taken up again by this module when play resumes.
    if (!GameWorld::IsGaming() || !Data || !other || !other->ActiveInHierarchy()) return;
    CreatureDock* creature = CreatureOf(other);
    if (!creature) return;
    // Damage comes before the slowing tests, so fliers and creatures at an obstacle that does not
    // slow are hurt as well.
    if (Data->atkRate > 0.0f)
        if (auto* health = creature->GetModule<CreatureHealthModule>()) health->TakeHurt(Data->atkRate, 1);
    // The rate is only a switch for this code: 0.2 and 0.9 both halve the speed.
    if (Data->slowDownRate <= 0.0f) return;
    // Fliers pass over mud and wire.
    if (creature->GetSceneObject()->Layer() == Engine::Layers::NameToLayer("AirEnemy")) return;
    // Halving the current speed makes contacts add up: 4 becomes 2, and a second obstacle makes it
    // 1.
    if (auto* move = creature->GetModule<ActorMoveModule>()) move->ChangeSpeed(move->Speed * 0.5f);
    if (SlowSources* slows = SlowsOf(*creature)) {
        slows->Add(this);
        // A creature with several colliders can begin more than one contact, yet it is listed
        // once.
        if (std::find(m_slowed.begin(), m_slowed.end(), Engine::Ref<CreatureDock>(creature)) ==
            m_slowed.end())
            m_slowed.emplace_back(creature);
    }
}

// Unlike the beginning, the end is not tied to the game state: a contact that ends in a pause must
// still release the creature.
void ObstacleCollideModule::OnContactEnd(Engine::SceneObject* other) {
    CreatureDock* creature = CreatureOf(other);
    if (!creature) return;
    // Whatever slowed it: the record's speed again.
    if (auto* move = creature->GetModule<ActorMoveModule>()) move->ResetSpeed();
    if (SlowSources* slows = SlowsOf(*creature)) slows->Remove(this);
    // Does nothing for a creature that was never listed, such as a flier.
    m_slowed.erase(std::remove(m_slowed.begin(), m_slowed.end(), Engine::Ref<CreatureDock>(creature)),
                   m_slowed.end());
}

} // namespace Varkoss
