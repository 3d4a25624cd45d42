#pragma once
#include "Engine/Input/KeyCode.h"

namespace Engine::Sdl {

/// The engine key for an SDL scancode (a key's place on the keyboard); None when unmapped.
KeyCode KeyFromScancode(int scancode);

} // namespace Engine::Sdl
