#pragma once
#include "Engine/Core/RuntimeLocal.h"

namespace Varkoss {

/// The windows around a campaign battle, which sit above the battle floors: the lobby and the
/// result window. The program installs one per run; without one a battle ends with no windows
/// (and the mode pays its summary by itself).
class CampaignScreens {
public:
    virtual ~CampaignScreens() = default;
    /// Shows the lobby (no battle runs).
    virtual void OpenLobby() = 0;
    /// Opens the result window of the running campaign battle; it pays the summary.
    virtual void OpenSummary(bool isWin) = 0;

    /// The current run's windows, or null.
    static CampaignScreens* Installed() { return Engine::RuntimeLocal<Slot>::Get().screens; }
    static void Install(CampaignScreens* screens) { Engine::RuntimeLocal<Slot>::Get().screens = screens; }

private:
    struct Slot {
        CampaignScreens* screens = nullptr;
    };
};

} // namespace Varkoss
