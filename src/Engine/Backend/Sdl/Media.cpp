/*
 * Assembles the media side of a runtime: it registers the types, installs the SDL image and font
 * services, creates the subsystems and connects them to whichever backend the runtime has. The
 * backend's real type, found by a cast, decides the screen size, whether drawing is on and whether
 * a sound device is opened. The rest creates SDL backends, probes for a display and saves
 * screenshots.
 */
#include "Engine/Backend/Sdl/Media.h"

#include "Engine/Animation/AnimationTypes.h"
#include "Engine/Audio/AudioSystem.h"
#include "Engine/Audio/AudioTypes.h"
#include "Engine/Backend/Sdl/MixerAudioDevice.h"
#include "Engine/Backend/Sdl/SdlBackend.h"
#include "Engine/Backend/Sdl/SdlImageCodec.h"
#include "Engine/Backend/Sdl/SdlLibraries.h"
#include "Engine/Backend/Sdl/TtfFontBackend.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Input/InputSystem.h"
#include "Engine/Render/FontLibrary.h"
#include "Engine/Render/RenderSystem.h"
#include "Engine/Render/RenderTypes.h"
#include "Engine/UI/UISystem.h"
#include "Engine/UI/UITypes.h"

#include <SDL2/SDL.h>
#include <cstdlib>
#include <cstring>

namespace Engine {

MediaSystems::~MediaSystems() {
    // Reverse order of installation: the UI leaves the render system's overlays first.
    audio.reset();
    ui.reset();
    render.reset();
    input.reset();
}

void RegisterMediaTypes() {
    RegisterRenderTypes();
    UI::RegisterUITypes();
    RegisterAudioTypes();
    RegisterAnimationTypes();
}

std::unique_ptr<MediaSystems> InstallMedia(Runtime& runtime, bool headless) {
    RegisterMediaTypes();
    Sdl::SdlImageCodec::Install();
    // The font library is shared between runtimes, so a TTF backend that is already in place is
    // kept and a second install does not replace it.
    if (!dynamic_cast<Sdl::TtfFontBackend*>(FontLibrary::Shared().Backend()))
        FontLibrary::Shared().SetBackend(std::make_unique<Sdl::TtfFontBackend>());

    auto media = std::make_unique<MediaSystems>();
    media->input = std::make_unique<InputSystem>(runtime);
    media->render = std::make_unique<RenderSystem>(runtime);
    media->ui = std::make_unique<UI::UISystem>(runtime);
    media->audio = std::make_unique<AudioSystem>(runtime);

    auto* sdl = dynamic_cast<Sdl::SdlBackend*>(&runtime.GetBackend());
    if (sdl) media->render->SetScreenSize(sdl->Width(), sdl->Height());
    // Drawing is off only for a headless run without an SDL backend; an offscreen SDL backend
    // draws even when headless is set.
    media->render->SetDrawing(sdl != nullptr || !headless);
    if (!headless && sdl && !sdl->IsOffscreen()) {
        auto mixer = std::make_unique<Sdl::MixerAudioDevice>();
        // If the mixer could not open a device, the audio system stays on the null device it was
        // created with.
        if (mixer->Ok()) media->audio->SetDevice(std::move(mixer));
    }
    return media;
}

std::unique_ptr<Backend> CreateWindowBackend(const std::string& title, int width, int height) {
    return Sdl::SdlBackend::CreateWindow(title, width, height);
}

std::unique_ptr<Backend> CreateOffscreenBackend(int width, int height) {
    return Sdl::SdlBackend::CreateOffscreen(width, height);
}

bool DisplayAvailable() {
#if defined(__linux__)
    // Nothing names a display (and no video driver is asked for): do not probe, as the probe's
    // display libraries print their own complaints about the missing session.
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    // An empty variable counts as unset.
    if (!set("DISPLAY") && !set("WAYLAND_DISPLAY") && !set("SDL_VIDEODRIVER")) return false;
#endif
    if (!Sdl::SdlLibraries::AcquireCore()) return false;
    bool ok = false;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
        const char* driver = SDL_GetCurrentVideoDriver();
        // The dummy and offscreen drivers start without a screen, so a successful video start
        // alone does not prove that a window would be visible.
        ok = SDL_GetNumVideoDisplays() > 0 && driver && std::strcmp(driver, "dummy") != 0 &&
             std::strcmp(driver, "offscreen") != 0;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    // Balances AcquireCore on success and failure alike; the early return above it is taken when
    // nothing was acquired.
    Sdl::SdlLibraries::ReleaseCore();
    return ok;
}

bool SaveScreenshot(Runtime& runtime, const std::filesystem::path& file) {
    auto* sdl = dynamic_cast<Sdl::SdlBackend*>(&runtime.GetBackend());
    if (!sdl) {
        Log::Error("no screenshot: this runtime does not draw (" + std::string(runtime.GetBackend().Name()) +
                   ")");
        return false;
    }
    return sdl->SaveScreenshot(file);
}

} // namespace Engine
