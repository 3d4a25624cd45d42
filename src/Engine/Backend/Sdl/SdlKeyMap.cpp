/*
 * Translates SDL scancodes to engine keys: three runs of neighbouring codes by arithmetic, the
 * rest through a switch, with None for anything else. It keeps no state.
 */
#include "Engine/Backend/Sdl/SdlKeyMap.h"

#include <SDL2/SDL_scancode.h>

namespace Engine::Sdl {

KeyCode KeyFromScancode(int sc) {
    // The offset from SDL's A is added to the engine's A, so C, two places on, becomes KeyCode::A
    // + 2. This holds only while KeyCode lists A to Z without gaps and in the same order; the
    // digit and function key ranges below need the same.
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (sc - SDL_SCANCODE_A));
    // SDL places 0 after 9, not before 1, so this range stops at 9 and zero is handled in the
    // switch.
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + (sc - SDL_SCANCODE_1));
    // SDL does not number F13 and above directly after F12, so they are left out of the range and
    // end as None.
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (sc - SDL_SCANCODE_F1));
    switch (sc) {
    case SDL_SCANCODE_0:
        return KeyCode::Alpha0;
    case SDL_SCANCODE_SPACE:
        return KeyCode::Space;
    case SDL_SCANCODE_ESCAPE:
        return KeyCode::Escape;
    case SDL_SCANCODE_RETURN:
    // Both Enter keys give Return, so a caller cannot tell the keypad's from the main one.
    case SDL_SCANCODE_KP_ENTER:
        return KeyCode::Return;
    case SDL_SCANCODE_TAB:
        return KeyCode::Tab;
    case SDL_SCANCODE_BACKSPACE:
        return KeyCode::Backspace;
    case SDL_SCANCODE_DELETE:
        return KeyCode::Delete;
    case SDL_SCANCODE_INSERT:
        return KeyCode::Insert;
    case SDL_SCANCODE_HOME:
        return KeyCode::Home;
    case SDL_SCANCODE_END:
        return KeyCode::End;
    case SDL_SCANCODE_PAGEUP:
        return KeyCode::PageUp;
    case SDL_SCANCODE_PAGEDOWN:
        return KeyCode::PageDown;
    case SDL_SCANCODE_UP:
        return KeyCode::UpArrow;
    case SDL_SCANCODE_DOWN:
        return KeyCode::DownArrow;
    case SDL_SCANCODE_LEFT:
        return KeyCode::LeftArrow;
    case SDL_SCANCODE_RIGHT:
        return KeyCode::RightArrow;
    case SDL_SCANCODE_LSHIFT:
        return KeyCode::LeftShift;
    case SDL_SCANCODE_RSHIFT:
        return KeyCode::RightShift;
    case SDL_SCANCODE_LCTRL:
        return KeyCode::LeftControl;
    case SDL_SCANCODE_RCTRL:
        return KeyCode::RightControl;
    case SDL_SCANCODE_LALT:
        return KeyCode::LeftAlt;
    case SDL_SCANCODE_RALT:
        return KeyCode::RightAlt;
    case SDL_SCANCODE_MINUS:
        return KeyCode::Minus;
    case SDL_SCANCODE_EQUALS:
        return KeyCode::Equals;
    case SDL_SCANCODE_COMMA:
        return KeyCode::Comma;
    case SDL_SCANCODE_PERIOD:
        return KeyCode::Period;
    case SDL_SCANCODE_SLASH:
        return KeyCode::Slash;
    case SDL_SCANCODE_SEMICOLON:
        return KeyCode::Semicolon;
    case SDL_SCANCODE_APOSTROPHE:
        return KeyCode::Quote;
    case SDL_SCANCODE_LEFTBRACKET:
        return KeyCode::LeftBracket;
    case SDL_SCANCODE_RIGHTBRACKET:
        return KeyCode::RightBracket;
    case SDL_SCANCODE_BACKSLASH:
        return KeyCode::Backslash;
    case SDL_SCANCODE_GRAVE:
        return KeyCode::BackQuote;
    default:
        return KeyCode::None;
    }
}

} // namespace Engine::Sdl
