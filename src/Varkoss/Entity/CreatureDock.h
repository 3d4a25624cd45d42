#pragma once
#include "Engine/Animation/FrameAnimator.h"
#include "Engine/Core/Object.h"
#include "Engine/Core/SceneObject.h"
#include "GameBase/EventManager.h"
#include "Varkoss/Data/CreatureData.h"
#include "Varkoss/Entity/ActorDock.h"

#include <memory>
#include <vector>

namespace Varkoss {

/// What every living entity shares: a health bar, muzzle points, an animator, a creature record,
/// and its animation frozen while the game is paused (registered on the event bus while enabled).
/// Derived docks (car, turret, enemy…) replace Init with their own typed record.
class CreatureDock : public ActorDock {
public:
    /// The health bar's object, scaled and shown by the health module.
    Engine::Ref<Engine::SceneObject> healthBar;
    /// Muzzle points used by the shot patterns.
    std::vector<Engine::Ref<Engine::SceneObject>> shootPos;
    std::vector<Engine::Ref<Engine::SceneObject>> subShootPos;
    /// The animation player; may be absent. Its clips' frame events reach the dock through a
    /// FrameEventReceiver.
    Engine::Ref<Engine::FrameAnimator> animator;
    /// An effect object that melee, suicide attacks and aimed shots switch on and off.
    Engine::Ref<Engine::SceneObject> VFX;
    /// False after each initialisation, true once the entity died.
    bool IsDead = false;
    /// Declared; not read.
    int TargetLayer = 0;

    /// The entity's creature record, or null; valid while the dock holds it.
    virtual CreatureData* CData() const { return m_cData.get(); }
    virtual void SetCData(std::shared_ptr<CreatureData> data) { m_cData = std::move(data); }

    /// For add-ons of exactly this class: takes the first parameter as CData when it is a
    /// creature record, the parent's team, then adds and initialises its modules (not add-ons).
    void Init(const InitParams& param) override;

    /// Registers the pause and resume handlers, then enables the modules.
    void OnEnable() override;
    /// Unregisters them, then disables the modules.
    void OnDisable() override;

    /// Freezes the animator, if any.
    void OnGamePause(const GameBase::EventParams& param);
    /// Lets the animator run again, if any.
    void OnGameContinue(const GameBase::EventParams& param);

    template <class V> void VisitFields(V& v) {
        ActorDock::VisitFields(v);
        v("healthBar", healthBar);
        v("shootPos", shootPos);
        v("subShootPos", subShootPos);
        v("animator", animator);
        v("VFX", VFX);
        v("TargetLayer", TargetLayer);
    }

private:
    std::shared_ptr<CreatureData> m_cData;
    /// The bus the handlers went to, so disabling never makes one (as at shut-down).
    Engine::Ref<GameBase::EventManager> m_eventBus;
};

} // namespace Varkoss
