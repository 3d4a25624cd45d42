#pragma once
#include "Varkoss/World/GameModeBase.h"

namespace Varkoss {

/// Stand-in for the garage showcase mode until the showcase modules are built: its own pool, an
/// empty team table, Gaming while it runs. The real DemoMode replaces this file.
class DemoMode : public GameModeBase {
public:
    static constexpr const char* POOL_NAME = "DemoModePool";

    void Init() override;
    void Start() override;
    void Pause() override {}
    void Continue() override {}
    void Summary() override {}
    /// Releases the pool (every showcase object) and ends the game.
    void EndGame() override;
};

} // namespace Varkoss
