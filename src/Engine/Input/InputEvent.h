#pragma once
#include "Engine/Input/KeyCode.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <string>

namespace Engine {

/// A raw input happening, as the backend or an injected player produces it.
struct InputEvent {
    /// Text: committed UTF-8 text (typed, or an IME's finished word). Composition: the text an
    /// IME is composing, replacing the last (empty: composing ended).
    enum class Kind : uint8_t {
        KeyDown,
        KeyUp,
        PointerDown,
        PointerMove,
        PointerUp,
        PointerCancel,
        Text,
        Composition
    };
    Kind kind = Kind::KeyDown;
    KeyCode key = KeyCode::None;
    int pointerId = 0;
    glm::vec2 position{0.0f}; ///< screen pixels, origin bottom-left
    std::string text;         ///< Text and Composition: UTF-8
};

} // namespace Engine
