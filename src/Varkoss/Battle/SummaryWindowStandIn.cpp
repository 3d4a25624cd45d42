/*
 * Reports a battle's outcome and passes the return on to the mode.
 */
#include "Varkoss/Battle/SummaryWindowStandIn.h"

#include "Engine/Core/Log.h"
#include "Varkoss/Battle/ClassicMode.h"

namespace Varkoss {

void SummaryWindowStandIn::Show(ClassicMode& mode, bool isWin) {
    // Must come before the gains list is read, so the log shows the list as the summary left it.
    mode.Summary();
    const int gold = mode.gainsList.empty() ? 0 : mode.gainsList.front().num;
    Engine::Log::Info(std::string("[stand-in] SummaryWindow: ") + (isWin ? "胜利" : "失败") + ", kills " +
                      std::to_string(mode.totalKillCount) + ", gold " + std::to_string(gold));
}

void SummaryWindowStandIn::ReturnToLobby(ClassicMode& mode) {
    mode.EndGame();
}

} // namespace Varkoss
