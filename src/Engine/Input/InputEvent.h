#pragma once
#include "Engine/Input/KeyCode.h"

#include <cstdint>
#include <glm/glm.hpp>

namespace Engine {

/// A raw input happening, as the backend or an injected player produces it.
struct InputEvent {
    enum class Kind : uint8_t { KeyDown, KeyUp, PointerDown, PointerMove, PointerUp, PointerCancel };
    Kind kind = Kind::KeyDown;
    KeyCode key = KeyCode::None;
    int pointerId = 0;
    glm::vec2 position{0.0f}; ///< screen pixels, origin bottom-left
};

} // namespace Engine
