/*
 * Heals the chain neighbours on the battle clock, reading healRate at each heal so that a
 * levelled-up record counts from the next one.
 */
#include "Varkoss/Vehicle/TurretHealModule.h"

#include "Varkoss/Vehicle/BattleLink.h"
#include "Varkoss/Vehicle/TurretDock.h"
#include "Varkoss/World/GameWorld.h"

namespace Varkoss {

void TurretHealModule::Init(const InitParams&) {
    m_healDelay = 1.0f;
    // Zero makes the first heal due as soon as the clock is above 0.
    m_nextHealTime = 0.0f;
}

void TurretHealModule::Update() {
    const float now = GameWorld::GameTime();
    if (now > m_nextHealTime) {
        DoHeal();
        // Counted from now: a late heal at 5.3 sets the next to 6.3, with no catching up.
        m_nextHealTime = now + m_healDelay;
    }
}

void TurretHealModule::DoHeal() {
    TurretDock* self = Dock();
    const int amount = self->Data ? self->Data->healRate : 0;
    if (amount <= 0) return;
    if (CreatureDock* previous = self->Previous.Get(); previous && !previous->IsDead)
        BattleLink::Heal(*previous, amount);
    if (TurretDock* next = self->Next.Get(); next && !next->IsDead) BattleLink::Heal(*next, amount);
}

} // namespace Varkoss
