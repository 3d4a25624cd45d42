/*
 * Moves pictures between files and textures by way of SDL surfaces in RGBA byte order. Install
 * registers Decode with ImageDecoder, and SavePng goes the other way. Decode reports failure with
 * a null result and a message in error, while SavePng logs and returns false.
 */
#include "Engine/Backend/Sdl/SdlImageCodec.h"

#include "Engine/Backend/Sdl/SdlLibraries.h"
#include "Engine/Core/Log.h"
#include "Engine/Render/ImageDecoder.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <cstring>

namespace Engine::Sdl {
namespace {
// Pictures larger than this are refused rather than allocated.
constexpr int kMaxSide = 8192;
} // namespace

void SdlImageCodec::Install() {
    static bool installed = false;
    if (installed) return;
    // The decoder is registered only once both libraries have started.
    installed = SdlLibraries::AcquireCore() && SdlLibraries::AcquireImage();
    if (installed) ImageDecoder::Set(&SdlImageCodec::Decode);
}

std::shared_ptr<Texture> SdlImageCodec::Decode(const std::filesystem::path& file, std::string& error) {
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) {
        error = IMG_GetError();
        return nullptr;
    }
    if (loaded->w > kMaxSide || loaded->h > kMaxSide) {
        error = "picture larger than " + std::to_string(kMaxSide) + " pixels";
        SDL_FreeSurface(loaded);
        return nullptr;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        error = SDL_GetError();
        return nullptr;
    }
    auto tex = std::make_shared<Texture>(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    // A surface row may carry padding, so rows are copied one at a time. For a picture 3 pixels
    // wide, row 2 lands at byte 24 of the texture, whatever the pitch.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(tex->Data() + static_cast<size_t>(y) * rgba->w * 4,
                    static_cast<uint8_t*>(rgba->pixels) + y * rgba->pitch, static_cast<size_t>(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return tex;
}

bool SdlImageCodec::SavePng(const Texture& texture, const std::filesystem::path& file) {
    // The surface borrows the texture's pixels, so the texture must stay alive and unchanged until
    // the save ends. Freeing the surface leaves them in place.
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(texture.Data()), texture.Width(),
                                           texture.Height(), 32, texture.Width() * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        Log::Error(std::string("cannot save ") + file.string() + ": " + SDL_GetError());
        return false;
    }
    const bool ok = IMG_SavePNG(s, file.c_str()) == 0;
    if (!ok) Log::Error(std::string("cannot save ") + file.string() + ": " + IMG_GetError());
    SDL_FreeSurface(s);
    return ok;
}

} // namespace Engine::Sdl
