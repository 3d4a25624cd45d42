#pragma once
#include "Engine/Core/Object.h"

namespace GameBase::UI {
class TouchEventHelper;
}

namespace Varkoss {

/// What a battle asks of its screen, which sits above it: the program installs one per run
/// (GameWorld::SetScreen); without one a battle runs with no screen.
class BattleScreen {
public:
    virtual ~BattleScreen() = default;
    /// Opens the battle screen; its touch board, which steers the car (null without one).
    virtual Engine::Ref<GameBase::UI::TouchEventHelper> OpenBattleScreen() = 0;
    virtual void CloseBattleScreen() = 0;
};

} // namespace Varkoss
