#pragma once
#include "Varkoss/Enemy/EnemyDock.h"
#include "Varkoss/Entity/Module.h"

namespace Varkoss {

/// The simple mover: flies straight at the car every physics step, without turning.
class EnemyPathModule : public Module<EnemyDock> {
public:
    explicit EnemyPathModule(EnemyDock& dock) : Module<EnemyDock>(dock) {}

    /// Moves by normalise(car − enemy) × moveSpeed × FixedDeltaTime.
    void FixedUpdate() override;
};

} // namespace Varkoss
