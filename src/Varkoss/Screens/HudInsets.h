#pragma once
#include <glm/glm.hpp>

namespace Varkoss {

class GameUI;

/// How much of the screen the battle screen's panels cover at the top, for the battle camera:
/// the camera may go past the map's top edge by that much, so the car at the edge is drawn
/// below the panels and not under them. The top panels are the screen's own children anchored
/// to its top edge (the pause button, the wave, tool-box and turret panels, the progress row
/// and, while shown, the boss bar). The bottom rows sit in the corners only and are not counted.
class HudInsets {
public:
    /// Screen pixels covered along the top (x) and the bottom (y, always 0), as laid out now.
    static glm::vec2 Measure(const GameUI& ui);
    /// Measures and hands the result to the battle camera, when there is one.
    static void Report(const GameUI& ui);
};

} // namespace Varkoss
