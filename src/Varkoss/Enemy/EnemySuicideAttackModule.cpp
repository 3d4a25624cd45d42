/*
 * Runs a timed bomb as a small state machine. Init clears two flags, and each Update takes the
 * first step still open and returns, so landing, arming and blasting never share one call. Arming
 * sets the game-clock deadline that the last step waits for.
 */
#include "Varkoss/Enemy/EnemySuicideAttackModule.h"

#include "Engine/Resources/Layers.h"
#include "Varkoss/Combat/ActorSearchEnemyModule.h"
#include "Varkoss/Data/VFXSetting.h"
#include "Varkoss/Enemy/EnemyBattleLink.h"
#include "Varkoss/Enemy/EnemyBlast.h"
#include "Varkoss/Enemy/ModuleOfKind.h"
#include "Varkoss/World/GameWorld.h"

namespace Varkoss {

const RequireModuleAttribute EnemySuicideAttackModule::RequireModules[1] = {
    RequireModule<ActorSearchEnemyModule>()};

void EnemySuicideAttackModule::Init(const InitParams& param) {
    (void)param;
    m_searchModule = Dock()->GetModule<ActorSearchEnemyModule>();
    m_isReady = false;
    m_isAim = false;
    if (Engine::SceneObject* vfx = Dock()->VFX.Get()) vfx->SetActive(false);
    m_playerMask = Engine::Layers::NameToLayer("Player");
    m_radius = Dock()->Data ? Dock()->Data->GetFloat("Radius") : 0.0f;
}

void EnemySuicideAttackModule::Update() {
    if (!m_isReady) {
        // With no car the bomb stays where it is and still goes on to arm.
        if (ActorDock* car = EnemyBattleLink::Player())
            GetTransform().SetPosition(car->GetTransform().Position());
        m_isReady = true;
        return;
    }
    if (!m_isAim) {
        m_isAim = true;
        m_time = GameWorld::GameTime() + ARM_SECONDS;
        for (ModuleType kind : {ModuleType::ActorMoveModule, ModuleType::ActorAimEnemyModule})
            if (Module<>* module = ModuleOfKind(*Dock(), kind); module && module->Enable())
                module->SetEnable(false);
        if (Engine::SceneObject* vfx = Dock()->VFX.Get()) vfx->SetActive(true);
        return;
    }
    // Armed at game time 10, the deadline is 12, and the blast comes on the first update later
    // than that, not at exactly 12.
    if (GameWorld::GameTime() <= m_time) return;
    const glm::vec3 position = GetTransform().Position();
    EnemyBlast::Blast(*Dock(), position, m_radius, m_playerMask);
    EnemyBattleLink::SpawnEffect(VFXSetting::Get(&VFXSetting::Explosion), position, 1.0f, EXPLOSION_SECONDS);
    Dock()->Call("Dead");
}

} // namespace Varkoss
