/*
 * Keeps one use count per SDL library: the first Acquire starts the library and the Release that
 * brings the count back to zero stops it. The counts are plain integers without locking.
 */
#include "Engine/Backend/Sdl/SdlLibraries.h"

#include "Engine/Core/Log.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>
#include <string>

namespace Engine::Sdl {
namespace {
int g_core = 0, g_ttf = 0, g_image = 0;
}

bool SdlLibraries::AcquireCore() {
    // Only the caller that finds zero starts SDL. A failed start takes its count back, so the next
    // call tries again.
    if (g_core++ == 0 && SDL_Init(0) != 0) {
        Log::Error(std::string("SDL could not start: ") + SDL_GetError());
        --g_core;
        return false;
    }
    return true;
}

void SdlLibraries::ReleaseCore() {
    if (g_core > 0 && --g_core == 0) SDL_Quit();
}

bool SdlLibraries::AcquireTtf() {
    if (g_ttf++ == 0 && TTF_Init() != 0) {
        Log::Error(std::string("SDL_ttf could not start: ") + TTF_GetError());
        --g_ttf;
        return false;
    }
    return true;
}

void SdlLibraries::ReleaseTtf() {
    if (g_ttf > 0 && --g_ttf == 0) TTF_Quit();
}

bool SdlLibraries::AcquireImage() {
    // IMG_Init returns a mask of formats, so success is judged by the PNG bit.
    if (g_image++ == 0 && (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
        Log::Error(std::string("SDL_image could not start: ") + IMG_GetError());
        --g_image;
        return false;
    }
    return true;
}

void SdlLibraries::ReleaseImage() {
    if (g_image > 0 && --g_image == 0) IMG_Quit();
}

} // namespace Engine::Sdl
