#pragma once
#include "Varkoss/World/CampaignScreens.h"

namespace Varkoss {

/// The lobby and the result window as the campaign opens them. The program's boot installs one
/// per run.
class CampaignWindows : public CampaignScreens {
public:
    void OpenLobby() override;
    void OpenSummary(bool isWin) override;
    static void Install();
};

} // namespace Varkoss
