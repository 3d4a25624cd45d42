#pragma once
#include <glm/glm.hpp>

namespace Varkoss {

class GameUI;

/// How much of the screen the battle screen's panels cover at the top and the bottom, for the
/// battle camera: the camera may go past the map's edge by that much, so the car at an edge is
/// drawn beside the panels and not under them. The top panels are the screen's own children
/// anchored to its top edge (the pause button, the wave, tool-box and turret panels, the
/// progress row and, while shown, the boss bar); the bottom row is its children anchored to the
/// bottom edge and standing on it (the turret buttons and the rush button). What is stacked
/// above that row sits in the corners only and is not counted.
class HudInsets {
public:
    /// Canvas units added beyond the panels, for the health bar over the car.
    static constexpr float MARGIN = 28.0f;
    /// A bottom-anchored part whose lower edge is within this many canvas units of the screen's
    /// bottom stands on it: it belongs to the bottom row.
    static constexpr float BOTTOM_ROW = 40.0f;
    /// Screen pixels covered along the top (x) and the bottom (y), as laid out now.
    static glm::vec2 Measure(const GameUI& ui);
    /// Measures and hands the result to the battle camera, when there is one.
    static void Report(const GameUI& ui);
};

} // namespace Varkoss
