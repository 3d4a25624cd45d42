#pragma once
#include "Engine/Audio/AudioSystem.h"
#include "Engine/Core/Backend.h"
#include "Engine/Input/InputSystem.h"
#include "Engine/Render/RenderSystem.h"
#include "Engine/UI/UISystem.h"

#include <filesystem>
#include <memory>
#include <string>

namespace Engine {

class Runtime;

/// The media subsystems of one runtime. They take part in its frames while this object lives;
/// it may go before or after the runtime.
struct MediaSystems {
    std::unique_ptr<InputSystem> input;
    std::unique_ptr<RenderSystem> render;
    std::unique_ptr<UI::UISystem> ui;
    std::unique_ptr<AudioSystem> audio;
    ~MediaSystems();
};

/// Registers every media type templates and settings name (render, UI, audio, animation) and
/// their file loaders. Safe to call more than once.
void RegisterMediaTypes();

/// Installs input, drawing, UI and sound on a runtime, in that order, with the SDL image decoder
/// and fonts (which need no display). With an SDL backend it draws through it; `headless` runs
/// keep the whole state (sources know what would play, UI hit-tests injected touches, screen
/// size 720 × 1280) but build no draw list and open no sound device.
std::unique_ptr<MediaSystems> InstallMedia(Runtime& runtime, bool headless);

/// A resizable window with the GPU renderer (software fallback); null (logged) without a display.
std::unique_ptr<Backend> CreateWindowBackend(const std::string& title, int width, int height);
/// The software renderer on a picture in memory: no display needed.
std::unique_ptr<Backend> CreateOffscreenBackend(int width, int height);
/// Whether a window can be opened here.
bool DisplayAvailable();
/// Writes the runtime's last frame as a PNG (offscreen: now; window: the next frame). False
/// (logged) when the runtime does not draw through SDL.
bool SaveScreenshot(Runtime& runtime, const std::filesystem::path& file);

} // namespace Engine
