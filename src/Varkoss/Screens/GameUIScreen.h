#pragma once
#include "Varkoss/World/BattleScreen.h"

namespace Varkoss {

/// The battle screen a campaign battle opens and closes: the HUD window (GameUI). The program's
/// boot installs one per run in the game world.
class GameUIScreen : public BattleScreen {
public:
    /// Opens GameUI (making the UI root if the scene has none); its touch board.
    Engine::Ref<GameBase::UI::TouchEventHelper> OpenBattleScreen() override;
    void CloseBattleScreen() override;
    /// Makes the current run's screen and puts it in the game world.
    static void Install();
};

} // namespace Varkoss
