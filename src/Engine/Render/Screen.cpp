/*
 * Reports the current render system's screen size, or the default without a runtime or render
 * system.
 */
#include "Engine/Render/Screen.h"

#include "Engine/Core/Runtime.h"
#include "Engine/Render/RenderSystem.h"

namespace Engine {

glm::ivec2 Screen::Size() {
    if (Runtime* rt = Runtime::TryCurrent())
        if (RenderSystem* rs = RenderSystem::Of(*rt)) return rs->ScreenSize();
    return {kDefaultWidth, kDefaultHeight};
}

} // namespace Engine
