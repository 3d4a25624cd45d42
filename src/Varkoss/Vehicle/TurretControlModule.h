#pragma once
#include "Varkoss/Entity/Module.h"

namespace Varkoss {

class TurretDock;

/// A turret's death: an explosion, then the towing car unhooks and despawns it.
class TurretControlModule : public Module<TurretDock> {
public:
    explicit TurretControlModule(TurretDock& dock) : Module<TurretDock>(dock) {}

    /// Registered for "Dead".
    void OnDead();
    void OnModuleEnable() override;
};

} // namespace Varkoss
