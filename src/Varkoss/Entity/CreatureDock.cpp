/*
 * Gives a creature its record and team, and stops its animator while the game is paused. Enabling
 * puts both handlers on the event bus before the modules are enabled; disabling takes them off the
 * bus remembered at that time.
 */
#include "Varkoss/Entity/CreatureDock.h"

#include "Varkoss/Entity/CreatureRecord.h"
#include "Varkoss/World/GameEvent.h"

namespace Varkoss {

void CreatureDock::Init(const InitParams& param) {
    // A list that is empty or starts with anything else leaves the record of an earlier
    // initialisation in place.
    if (auto record = CreatureRecordOf(param)) SetCData(std::move(record));
    // Record and team come before the modules, whose Init can then read them from the dock.
    if (ActorDock* parent = ParentDock.Get()) TeamID = parent->TeamID;
    AddDefaultModule();
    InitAllModule(param);
}

void CreatureDock::OnEnable() {
    GameBase::EventManager* bus = GameBase::EventManager::Instance();
    bus->Register(GameEvent::OnGamePause,
                  GameBase::EventManager::EventDelegate(this, &CreatureDock::OnGamePause));
    bus->Register(GameEvent::OnGameResume,
                  GameBase::EventManager::EventDelegate(this, &CreatureDock::OnGameContinue));
    m_eventBus = Engine::Ref<GameBase::EventManager>(bus);
    ActorDock::OnEnable();
}

void CreatureDock::OnDisable() {
    if (GameBase::EventManager* bus = m_eventBus.Get()) {
        bus->Unregister(GameEvent::OnGamePause,
                        GameBase::EventManager::EventDelegate(this, &CreatureDock::OnGamePause));
        bus->Unregister(GameEvent::OnGameResume,
                        GameBase::EventManager::EventDelegate(this, &CreatureDock::OnGameContinue));
    }
    m_eventBus.Reset();
    ActorDock::OnDisable();
}

void CreatureDock::OnGamePause(const GameBase::EventParams&) {
    if (Engine::FrameAnimator* a = animator.Get()) a->speed = 0.0f;
}

void CreatureDock::OnGameContinue(const GameBase::EventParams&) {
    if (Engine::FrameAnimator* a = animator.Get()) a->speed = 1.0f;
}

} // namespace Varkoss
