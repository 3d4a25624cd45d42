/*
 * Hurts the living creatures of other teams around its owner when the owner's "Dead" action fires;
 * Init has to run first, since it stores the owner and registers the handler.
 */
#include "Varkoss/Vehicle/SelfDestroyStandIn.h"

#include "Varkoss/Entity/CreatureDock.h"
#include "Varkoss/Vehicle/BattleLink.h"
#include "Varkoss/World/GameModeBase.h"
#include "Varkoss/World/GameWorld.h"
#include "Varkoss/World/SteerMath.h"

namespace Varkoss {

void SelfDestroyStandIn::Init(CreatureDock& owner) {
    m_owner = Engine::Ref<CreatureDock>(&owner);
    if (const CreatureData* data = owner.CData()) {
        // The current value is passed as the fallback, so a record without the parameter leaves it
        // as it was.
        radius = data->GetFloat("Radius", radius);
        damage = data->GetInt("Damage", damage);
    }
    owner.Register("Dead", Dock::Action(this, &SelfDestroyStandIn::OnDead));
}

void SelfDestroyStandIn::OnDead() {
    CreatureDock* owner = m_owner.Get();
    GameModeBase* mode = BattleLink::Mode();
    if (!owner || !mode) return;
    const glm::vec3 centre = owner->GetTransform().Position();
    for (auto& [team, actors] : mode->TeamDict) {
        if (team == owner->TeamID) continue;
        // Hurting may despawn an actor and change the list: walk by index over a stable count.
        const size_t count = actors.size();
        // The fixed count leaves out actors added during the walk, and the size check stops it
        // when the list has shrunk.
        for (size_t i = 0; i < count && i < actors.size(); ++i) {
            auto* creature = dynamic_cast<CreatureDock*>(actors[i].Get());
            if (!creature || creature->IsDead) continue;
            if (SteerMath::PlaneDistance(creature->GetTransform().Position(), centre) <= radius)
                BattleLink::Hurt(*creature, damage);
        }
    }
}

} // namespace Varkoss
