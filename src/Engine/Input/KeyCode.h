#pragma once
#include <cstdint>
#include <string_view>

namespace Engine {

/// Keyboard keys, by position on a US layout. Names (case-insensitive) are the enumerator names
/// ("W", "Escape", "Space", "LeftShift", "F11", "Alpha1" or "1", "UpArrow" or "Up", …).
enum class KeyCode : uint16_t {
    None = 0,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    Space,
    Escape,
    Return,
    Tab,
    Backspace,
    Delete,
    Insert,
    Home,
    End,
    PageUp,
    PageDown,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Minus,
    Equals,
    Comma,
    Period,
    Slash,
    Semicolon,
    Quote,
    LeftBracket,
    RightBracket,
    Backslash,
    BackQuote,
    Count
};

class KeyNames {
public:
    /// The key of a name; KeyCode::None when no key has it.
    static KeyCode FromName(std::string_view name);
    static std::string_view Name(KeyCode key);
};

} // namespace Engine
