#pragma once
#include <glm/glm.hpp>

namespace Engine {

class SceneObject;

/// What a pointer (a touch, or the mouse as touch 0) did, as delivered to UI components.
struct PointerEventData {
    int pointerId = 0;
    glm::vec2 position{0.0f};      ///< screen pixels, origin bottom-left
    glm::vec2 delta{0.0f};         ///< movement since the previous event, pixels
    glm::vec2 pressPosition{0.0f}; ///< where the press began
    float pressTime = 0.0f;        ///< unscaled time of the press
    bool dragging = false;
    SceneObject* pressTarget = nullptr; ///< the object that took the press; transient: do not store
    bool used = false;                  ///< set by a handler to stop the event going further
};

} // namespace Engine
