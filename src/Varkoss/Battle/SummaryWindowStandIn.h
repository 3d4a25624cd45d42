#pragma once

namespace Varkoss {

class ClassicMode;

/// Stand-in for the result window (SummaryWindow) until the screens are built: on show it logs
/// the outcome and pays the summary once. Its return button is ReturnToLobby (the autopilot and
/// the window's caller press it): the mode's EndGame.
class SummaryWindowStandIn {
public:
    /// Shows the victory or the defeat: Summary() once, and the outcome logged.
    static void Show(ClassicMode& mode, bool isWin);
    /// The return button: ends the battle through the mode.
    static void ReturnToLobby(ClassicMode& mode);
};

} // namespace Varkoss
