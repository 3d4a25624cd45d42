/*
 * Fires a volley at the spot where the closest enemy stands at that moment. Init looks up the
 * search module, and ShootOnce asks it for a target, checks the range, then gives each shell the
 * same fixed position. A false return means nothing was fired.
 */
#include "Varkoss/Combat/ShootTargetShoot.h"

#include "Engine/Core/Random.h"
#include "Varkoss/Combat/ActorAimEnemyModule.h"
#include "Varkoss/Combat/ActorSearchEnemyModule.h"
#include "Varkoss/Combat/BulletTargetAttackModule.h"
#include "Varkoss/Combat/CombatFx.h"
#include "Varkoss/Combat/CreatureShootModule.h"
#include "Varkoss/Combat/ShootHelpers.h"
#include "Varkoss/Data/AudioSetting.h"
#include "Varkoss/Data/VFXSetting.h"

namespace Varkoss {

void ShootTargetShoot::Init(CreatureDock* dock) {
    Shoot::Init(dock);
    // A null dock leaves no search module, which makes ShootOnce return before it touches Dock.
    m_searchModule = dock ? dock->GetModule<ActorSearchEnemyModule>() : nullptr;
    if (dock)
        if (auto* aim = dock->GetModule<ActorAimEnemyModule>()) aim->needTurn = false;
}

bool ShootTargetShoot::ShootOnce(bool) {
    if (!BData || !m_searchModule) return false;
    ActorDock* target = m_searchModule->ClosestActor();
    if (!target || !target->GetSceneObject()->ActiveInHierarchy()) return false;
    const glm::vec3 targetPos = target->GetTransform().Position();
    const CreatureData* data = Dock->CData();
    // Without a creature record the range is 0, so practically no target qualifies.
    const float aimDistance = data ? data->aimDistance : 0.0f;
    if (glm::length(glm::vec2(targetPos) - glm::vec2(Dock->GetTransform().Position())) > aimDistance)
        return false;

    CombatFx::PlaySound(AudioSetting::Get(&AudioSetting::GunTurretShoot));
    const std::string& flash = VFXSetting::Get(&VFXSetting::ShootFire);
    for (const auto& ref : Dock->shootPos) {
        Engine::SceneObject* point = ref.Get();
        if (!point || !point->ActiveInHierarchy()) continue;
        const Engine::Transform& t = point->GetTransform();
        const float spread = Engine::Random::Range(-SPREAD_DEGREES, SPREAD_DEGREES);
        // The random turn changes only the shell's launch rotation; its target position stays
        // exact. A shell without the attack module still flies, but gets no target position.
        if (BulletDock* shell =
                ShootModule->ShootAt(*BData, t.Position(), ShootHelpers::Turned(t.Rotation(), spread)))
            if (auto* lob = shell->GetModule<BulletTargetAttackModule>()) lob->SetTargetPos(targetPos);
        CombatFx::SpawnVFXAt(flash, *point, ShootHelpers::FLASH_SECONDS);
    }
    ShootModule->PlayShootAnime(ShootModule->shootDelay);
    return true;
}

} // namespace Varkoss
