#pragma once
#include <glm/glm.hpp>

namespace Engine {

/// Numbers are fixed.
enum class TouchPhase : int { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

/// One finger on the screen this frame (the mouse's left button is finger 0).
struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};      ///< screen pixels, origin bottom-left
    glm::vec2 deltaPosition{0.0f}; ///< since the previous frame
    glm::vec2 pressPosition{0.0f}; ///< where it went down
    TouchPhase phase = TouchPhase::Began;
    double pressTime = 0.0; ///< unscaled seconds when it went down
};

} // namespace Engine
