#pragma once
#include "Varkoss/Combat/CreatureShootModule.h"

namespace Varkoss {

/// A shoot module that fires only on the animation's "Shoot" frame events: each fires the
/// current main pattern once. It never fires on its own timer.
class EnemyEventShootModule : public CreatureShootModule {
public:
    explicit EnemyEventShootModule(CreatureDock& dock) : CreatureShootModule(dock) {}

    /// Sets the animator's "Shoot" trigger: the clip then sends "Shoot" events and "StopShoot".
    /// False when the dock has no animator with a clip to play, so no event will ever come.
    bool StartShoot();
    /// One shot of the current main pattern.
    void OnShootEvent();

    void Init(const InitParams& param) override;
    /// Registers "Shoot".
    void Awake() override;
    /// Nothing: shots come from the events.
    void Update() override {}
};

} // namespace Varkoss
