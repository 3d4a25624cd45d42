#pragma once
#include "GameBase/MonoSingleton.h"

#include <vector>

namespace Engine {
class Transform;
}

namespace Varkoss {

class BulletMoveModule;

/// Flies every bullet in one pass over a packed list each physics step, while the battle is on.
/// Thousands of bullets are in flight in a crowded battle: walking each one's dock and module
/// table to reach its transform left the caches at every step, while this list reads straight
/// through. A big list is flown in runs shared with the WorkerPool. Runs before the docks' own physics steps,
/// as a bullet's move came first among its modules.
class BulletFlight : public GameBase::MonoSingleton<BulletFlight> {
public:
    int ExecutionOrder() const override { return -1; }
    void FixedUpdate() override;

    /// Called by the module as it is enabled and disabled (or removed); a module is in the list
    /// exactly while its weak reference to the flight reads it. Join twice is harmless.
    void Join(BulletMoveModule& module);
    void Leave(BulletMoveModule& module);

    size_t FlyingCount() const { return m_flying.size() - m_holes; }

private:
    struct Flyer {
        BulletMoveModule* module; ///< null: left during the pass, closed after it
        Engine::Transform* transform;
    };
    void CloseHoles();

    std::vector<Flyer> m_flying;
    size_t m_holes = 0;
    bool m_walking = false;
};

} // namespace Varkoss
