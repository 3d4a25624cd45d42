#include "Varkoss/Enemy/EnemyControlModule.h"

#include "Engine/Animation/FrameAnimator.h"
#include "Engine/Core/Random.h"
#include "Engine/Physics/CircleCollider2D.h"
#include "GameBase/Pool/Pool.h"
#include "Varkoss/Data/AudioSetting.h"
#include "Varkoss/Data/VFXSetting.h"
#include "Varkoss/Enemy/BehaviourComponent.h"
#include "Varkoss/Enemy/EnemyBattleLink.h"
#include "Varkoss/Enemy/EnemyMoveModule.h"
#include "Varkoss/Enemy/ModuleOfKind.h"

#include <glm/gtc/quaternion.hpp>

namespace Varkoss {

void EnemyControlModule::Awake() {
    Dock()->Register("Dead", Varkoss::Dock::Action(this, &EnemyControlModule::OnDead));
    Dock()->Register("Meele", Varkoss::Dock::Action(this, &EnemyControlModule::OnMeele));
    Dock()->IsDead = false;
}

void EnemyControlModule::Init(const InitParams& param) {
    (void)param;
    // A whole angle in [0, 358].
    const float angle = static_cast<float>(Engine::Random::Range(0, 359));
    GetTransform().SetRotation(glm::angleAxis(glm::radians(angle), glm::vec3(0.0f, 0.0f, 1.0f)));
    const float distance = Dock()->Data ? Dock()->Data->GetFloat("Distance") : 0.0f;
    if (distance > 0.0f) Dock()->StartRoutine(PlaceInFrontOfCar(distance));
}

Engine::Routine EnemyControlModule::PlaceInFrontOfCar(float distance) {
    // The spawner places the enemy after Init; this runs once it has.
    co_yield Engine::EndOfFrame{};
    if (ActorDock* car = EnemyBattleLink::Player()) {
        const Engine::Transform& carTrans = car->GetTransform();
        GetTransform().SetPosition(carTrans.Position() + carTrans.Up() * distance);
    }
}

void EnemyControlModule::LateInit() {
    m_moveModule = Dock()->GetModule<EnemyMoveModule>();
    m_shootModule = ModuleOfKind(*Dock(), ModuleType::CreatureShootModule);
    m_behavioutTree.reset();
    if (auto* component = GetSceneObject()->GetComponent<BehaviourComponent>()) {
        m_behavioutTree = component->CreateTree(Dock());
        if (m_behavioutTree) m_behavioutTree->Prepare();
    }
    // Update only runs the tree: an enemy without one (most of a crowd) has nothing to do in it.
    SetIdleHooks(m_behavioutTree ? 0 : Engine::kUpdateHook);
}

void EnemyControlModule::Update() {
    if (m_behavioutTree) m_behavioutTree->Update();
}

void EnemyControlModule::OnDead() {
    EnemyDock& enemy = *Dock();
    // A second "Dead" in the same life (two killing blows in one step) must not pay twice.
    if (enemy.IsDead) return;
    const glm::vec3 position = enemy.GetTransform().Position();
    float radius = 0.5f;
    if (auto* collider = GetSceneObject()->GetComponent<Engine::CircleCollider2D>())
        radius = collider->radius;

    if (enemy.Data) EnemyBattleLink::DropToolBox(enemy.Data->toolBox, position);
    SpawnCorpse(position); // reads the body before the pool takes it
    EnemyBattleLink::Despawn(enemy);
    EnemyBattleLink::SpawnEffect(VFXSetting::Get(&VFXSetting::DeathExplosion), position, radius * 2.0f,
                                 DEATH_EXPLOSION_SECONDS);
    enemy.IsDead = true;
    EnemyBattleLink::PlaySound(AudioSetting::Get(&AudioSetting::Explosion));
}

Engine::SceneObject* EnemyControlModule::SpawnCorpse(const glm::vec3& position) {
    Engine::FrameAnimator* animator = Dock()->animator.Get();
    std::shared_ptr<Engine::AnimatorController> clips = animator ? animator->controller : nullptr;
    Engine::SceneObject* body = Dock()->body.Get();
    // A hidden body leaves nothing to see.
    if (!clips || clips->IndexOf(DEATH_CLIP) < 0 || !body || !body->ActiveInHierarchy()) return nullptr;
    const Engine::Transform& from = body->GetTransform();
    // The effect's own despawner takes it back, in real time, so it also goes during a pause.
    Engine::SceneObject* corpse =
        EnemyBattleLink::SpawnEffect(VFXSetting::Get(&VFXSetting::EnemyCorpse), position, from.LossyScale().x,
                                     GameBase::Pool::NO_LIFETIME);
    auto* player = corpse ? corpse->GetComponent<Engine::FrameAnimator>() : nullptr;
    if (!player) return corpse;
    corpse->GetTransform().SetRotation(from.Rotation());
    player->controller = std::move(clips);
    player->Play(DEATH_CLIP);
    return corpse;
}

void EnemyControlModule::OnMeele() {
    if (Engine::FrameAnimator* animator = Dock()->animator.Get()) animator->SetTrigger("Meele");
}

} // namespace Varkoss
