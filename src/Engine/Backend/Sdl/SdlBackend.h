#pragma once
#include "Engine/Core/Backend.h"
#include "Engine/Render/Texture.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct _SDL_GameController;

namespace Engine {
class InputSystem;
}

namespace Engine::Sdl {

class SdlRenderDevice;

/// The desktop platform under the runtime, in one of two modes:
/// - window: a resizable window (F11 toggles fullscreen) with the GPU renderer, or the software
///   renderer when there is no GPU one; mouse (as touch 0), touches and keys go to the input
///   system; losing focus or minimising pauses the application; closing asks for an orderly quit;
///   frames follow the clock, paced to the target frame rate; vibration rumbles game controllers.
/// - offscreen: the software renderer on a picture in memory, no display needed; every frame
///   lasts exactly 1 / target frame rate, so a seeded run repeats bit for bit.
/// Present executes the render system's draw list.
class SdlBackend : public Backend {
public:
    static std::unique_ptr<SdlBackend> CreateWindow(const std::string& title, int width, int height);
    static std::unique_ptr<SdlBackend> CreateOffscreen(int width, int height);
    ~SdlBackend() override;

    void PollEvents(Runtime& runtime) override;
    double FrameSeconds() override;
    void Present(Runtime& runtime) override;
    void SetTargetFrameRate(int fps) override;
    int TargetFrameRate() const override { return m_fps; }
    void Vibrate() override;
    bool IsHeadless() const override { return m_offscreen; }
    bool QuitRequested() const override { return m_quit; }
    const char* Name() const override { return m_offscreen ? "sdl-offscreen" : "sdl-window"; }

    bool IsOffscreen() const { return m_offscreen; }
    /// Whether the window renders on the GPU (false: the software renderer).
    bool IsAccelerated() const { return m_accelerated; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    void SetFullscreen(bool on);
    bool IsFullscreen() const { return m_fullscreen; }

    /// Copies the last presented frame (offscreen only; a window's frame is gone once shown).
    bool CaptureFrame(Texture& out);
    /// Offscreen: writes the last frame as a PNG now. Window: writes the next frame, just before
    /// it is shown. False (logged) on failure.
    bool SaveScreenshot(const std::filesystem::path& file);

private:
    SdlBackend() = default;
    void UpdateOutputSize();
    void SetPaused(Runtime& runtime);
    int FingerSlot(int64_t fingerId, bool create);
    /// Turns SDL's text input on or off as the focused text field asks, and places the IME there.
    void SyncTextInput(InputSystem* input, float sx, float sy);

    bool m_offscreen = false;
    bool m_accelerated = false;
    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    SDL_Surface* m_surface = nullptr; ///< offscreen target
    std::unique_ptr<SdlRenderDevice> m_device;
    int m_width = 0, m_height = 0;
    int m_fps = 60;
    bool m_quit = false;
    bool m_fullscreen = false;
    bool m_focused = true, m_minimised = false, m_paused = false;
    /// Whether SDL's text input (and the IME) is on: only while a text field has the focus.
    bool m_textInputOn = false;
    uint64_t m_lastCounter = 0;
    uint64_t m_frameStart = 0;
    double m_frameSeconds = 1.0 / 60.0;
    std::vector<_SDL_GameController*> m_controllers;
    std::map<int64_t, int> m_fingers; ///< SDL finger id → pointer id 1..9
    bool m_videoStarted = false;
    std::filesystem::path m_pendingShot; ///< window: save the next frame here
};

} // namespace Engine::Sdl
