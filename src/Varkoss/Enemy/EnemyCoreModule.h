#pragma once
#include "Varkoss/Enemy/EnemyDock.h"
#include "Varkoss/Entity/Module.h"

namespace Varkoss {

/// An empty module kind, kept because templates may list it. No behaviour.
class EnemyCoreModule : public Module<EnemyDock> {
public:
    explicit EnemyCoreModule(EnemyDock& dock) : Module<EnemyDock>(dock) {}

private:
    [[maybe_unused]] int m_health = 0; ///< unused
};

} // namespace Varkoss
