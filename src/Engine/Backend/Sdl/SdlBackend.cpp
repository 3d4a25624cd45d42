/*
 * Runs a runtime's frames through SDL, either in a window or on a surface in memory. PollEvents
 * begins a frame: for a window it measures the elapsed time and turns SDL events into input events
 * in screen pixels, with the origin at the bottom left. Present ends it by drawing the render
 * system's list, writing a pending screenshot and waiting out the frame budget. Offscreen, no
 * events are read and the frame length is a fixed step. Both factories acquire the SDL core first
 * and the destructor releases it last, also when creation fails halfway.
 */
#include "Engine/Backend/Sdl/SdlBackend.h"

#include "Engine/Backend/Sdl/SdlImageCodec.h"
#include "Engine/Backend/Sdl/SdlKeyMap.h"
#include "Engine/Backend/Sdl/SdlLibraries.h"
#include "Engine/Backend/Sdl/SdlRenderDevice.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Input/InputSystem.h"
#include "Engine/Render/RenderSystem.h"

#include <SDL2/SDL.h>
#include <algorithm>
#include <cstring>

namespace Engine::Sdl {
namespace {

/// Whether the renderer just made draws through an OpenGL that runs on the processor (Mesa's
/// llvmpipe or softpipe, or another software rasteriser). Its context is current.
bool RendersOnCpu(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0) return false;
    // The prefix also matches SDL's OpenGL ES renderers. Any other renderer has no GL context to
    // ask, so it is not reported as running on the processor.
    if (std::strncmp(info.name, "opengl", 6) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned int);
    // Looked up at run time through SDL, so this code needs no link to an OpenGL library.
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString) return false;
    const unsigned int GL_RENDERER_NAME = 0x1F01; // GL_RENDERER
    const char* name = reinterpret_cast<const char*>(getString(GL_RENDERER_NAME));
    if (!name) return false;
    for (const char* soft : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
        if (std::strstr(name, soft)) return true;
    return false;
}

} // namespace

std::unique_ptr<SdlBackend> SdlBackend::CreateWindow(const std::string& title, int width, int height) {
    if (!SdlLibraries::AcquireCore()) return nullptr; // from here on the backend's destructor releases it
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");    // touches arrive once, as touches
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1"); // the IME's own candidate list, for Chinese names
    std::unique_ptr<SdlBackend> b(new SdlBackend());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Error(std::string("cannot open a window: ") + SDL_GetError());
        return nullptr; // the destructor gives the core back
    }
    // Tells the destructor to shut the subsystems down; it must stay false when their start
    // failed.
    b->m_videoStarted = true;
    b->m_window =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::max(width, 1),
                         std::max(height, 1), SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!b->m_window) {
        Log::Error(std::string("cannot open a window: ") + SDL_GetError());
        return nullptr; // the destructor releases what was taken
    }
    b->m_renderer = SDL_CreateRenderer(b->m_window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    b->m_accelerated = b->m_renderer != nullptr;
    const bool cpuGl = b->m_renderer && RendersOnCpu(b->m_renderer);
    if (cpuGl) {
        // OpenGL emulated on the processor (no GPU driver) costs several times what SDL's own
        // software renderer does for our frames (measured: 1.2 cores against 0.25 at 60 fps).
        Log::Info("OpenGL is drawn by the processor here: using the software renderer");
        SDL_DestroyRenderer(b->m_renderer);
        // Must be null again: the fallback below tests this pointer, and the destructor would
        // otherwise destroy the renderer twice.
        b->m_renderer = nullptr;
        b->m_accelerated = false;
    }
    if (!b->m_renderer) {
        // When the emulated OpenGL was turned down on purpose, the reason has been logged already
        // and SDL holds no matching error.
        if (!cpuGl)
            Log::Warning(std::string("no GPU renderer (") + SDL_GetError() + "): drawing in software");
        // Straight to the window's pixels: presenting them through OpenGL would bring the
        // emulated OpenGL back.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        b->m_renderer = SDL_CreateRenderer(b->m_window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!b->m_renderer) {
        Log::Error(std::string("cannot draw in the window: ") + SDL_GetError());
        return nullptr;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(b->m_renderer, &info) == 0) Log::Info(std::string("renderer: ") + info.name);
    b->m_device = std::make_unique<SdlRenderDevice>(b->m_renderer);
    // Needs the renderer, and comes before the first frame so that the size is real pixels, which
    // on a high-density display can exceed the requested window size.
    b->UpdateOutputSize();
    // SDL starts with text input on; it stays off until a text field takes the focus.
    SDL_StopTextInput();
    // The first PollEvents measures from here, so the time spent creating the window is not
    // counted as a frame.
    b->m_lastCounter = SDL_GetPerformanceCounter();
    return b;
}

// Draws with SDL's software renderer on a plain surface, so the video subsystem is not started and
// m_videoStarted keeps its initial value.
std::unique_ptr<SdlBackend> SdlBackend::CreateOffscreen(int width, int height) {
    if (!SdlLibraries::AcquireCore()) return nullptr;
    std::unique_ptr<SdlBackend> b(new SdlBackend());
    b->m_offscreen = true;
    b->m_width = std::max(width, 1);
    b->m_height = std::max(height, 1);
    b->m_surface = SDL_CreateRGBSurfaceWithFormat(0, b->m_width, b->m_height, 32, SDL_PIXELFORMAT_RGBA32);
    if (b->m_surface) b->m_renderer = SDL_CreateSoftwareRenderer(b->m_surface);
    // This covers a failed surface as well, since the renderer then stays null.
    if (!b->m_renderer) {
        Log::Error(std::string("cannot draw offscreen: ") + SDL_GetError());
        return nullptr;
    }
    b->m_device = std::make_unique<SdlRenderDevice>(b->m_renderer, b->m_surface);
    return b;
}

// Teardown runs from user to used: the render device before its renderer, the renderer before the
// surface or window it draws on, and the core after the last SDL call.
SdlBackend::~SdlBackend() {
    m_device.reset();
    for (auto* c : m_controllers)
        SDL_GameControllerClose(c);
    if (m_renderer) SDL_DestroyRenderer(m_renderer);
    if (m_surface) SDL_FreeSurface(m_surface);
    if (m_window) SDL_DestroyWindow(m_window);
    if (m_videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
    SdlLibraries::ReleaseCore();
}

void SdlBackend::UpdateOutputSize() {
    if (m_offscreen || !m_renderer) return;
    int w = 0, h = 0;
    // A failed query or an empty size keeps the last good one, so the width and height do not drop
    // to zero.
    if (SDL_GetRendererOutputSize(m_renderer, &w, &h) != 0 || w <= 0 || h <= 0) return;
    if (w == m_width && h == m_height) return;
    m_width = w, m_height = h;
    // Not every window system reports the change (fullscreen without a window manager): draw
    // over the whole new surface, whatever the renderer last heard.
    SDL_RenderSetViewport(m_renderer, nullptr);
}

// Offscreen, the rate fixes the length of a frame. In a window it sets only the budget Present
// waits for, as the length is measured there. Zero or less falls back to 60.
void SdlBackend::SetTargetFrameRate(int fps) {
    m_fps = fps > 0 ? fps : 60;
    if (m_offscreen) m_frameSeconds = 1.0 / m_fps;
}

double SdlBackend::FrameSeconds() {
    return m_frameSeconds;
}

void SdlBackend::SetFullscreen(bool on) {
    if (!m_window) return;
    // The flag follows SDL's answer, so after a refused switch the next F11 tries the same change
    // again.
    if (SDL_SetWindowFullscreen(m_window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) m_fullscreen = on;
    UpdateOutputSize();
}

// Tells the runtime about changes only. Losing focus and then being minimised sends one pause, and
// the resume waits until the window is both focused and restored.
void SdlBackend::SetPaused(Runtime& runtime) {
    const bool paused = !m_focused || m_minimised;
    if (paused == m_paused) return;
    m_paused = paused;
    runtime.SendApplicationPause(paused);
}

// Maps SDL's arbitrary finger ids to small pointer ids. Slot 0 belongs to the mouse, so fingers
// start at 1 and take the lowest free slot: with 1 and 2 down, lifting 1 lets the next finger have
// 1. The result is -1 for an unknown finger, or when the slots have run out.
int SdlBackend::FingerSlot(int64_t fingerId, bool create) {
    if (auto it = m_fingers.find(fingerId); it != m_fingers.end()) return it->second;
    if (!create) return -1;
    for (int id = 1; id < InputSystem::kMaxTouches; ++id) {
        bool used = false;
        for (auto& [f, slot] : m_fingers)
            used |= slot == id;
        if (!used) {
            m_fingers[fingerId] = id;
            return id;
        }
    }
    return -1;
}

void SdlBackend::SyncTextInput(InputSystem* input, float sx, float sy) {
    const bool wanted = input && input->TextInputWanted();
    // SDL is called on a change only, while the rectangle below is sent on each call because the
    // field may move while it has the focus.
    if (wanted != m_textInputOn) {
        if (wanted)
            SDL_StartTextInput();
        else
            SDL_StopTextInput();
        m_textInputOn = wanted;
    }
    if (!wanted) return;
    // Screen pixels (origin bottom-left) back to window points (origin top-left).
    const glm::vec4 area = input->TextInputArea();
    SDL_Rect rect;
    rect.x = static_cast<int>(area.x / std::max(sx, 1e-3f));
    // The top edge is the height less the area's y and its own height: at 1440 pixels and scale 2,
    // y 200 and height 40 give (1440 - 200 - 40) / 2 = 600 points.
    rect.y = static_cast<int>((m_height - area.y - area.w) / std::max(sy, 1e-3f));
    rect.w = static_cast<int>(area.z / std::max(sx, 1e-3f));
    rect.h = static_cast<int>(area.w / std::max(sy, 1e-3f));
    SDL_SetTextInputRect(&rect);
}

void SdlBackend::PollEvents(Runtime& runtime) {
    // An offscreen backend has no window to hear from; it passes on its size and leaves the frame
    // length as set.
    if (m_offscreen) {
        if (auto* rs = RenderSystem::Of(runtime)) rs->SetScreenSize(m_width, m_height);
        return;
    }
    // The frame's length is the real time since the last one (a long stall counts as a quarter second).
    const uint64_t now = SDL_GetPerformanceCounter();
    m_frameSeconds =
        std::clamp(static_cast<double>(now - m_lastCounter) / SDL_GetPerformanceFrequency(), 0.0, 0.25);
    m_lastCounter = now;
    m_frameStart = now;

    // This may be null. The events are still drained then, so quitting, focus and resizing keep
    // working.
    InputSystem* input = InputSystem::Of(runtime);
    int winW = 1, winH = 1;
    SDL_GetWindowSize(m_window, &winW, &winH);
    UpdateOutputSize();
    // Pixels per window point: a 640-point window with 1280 pixels of output gives 2. Mouse
    // positions arrive in points and need this factor.
    const float sx = static_cast<float>(m_width) / std::max(winW, 1),
                sy = static_cast<float>(m_height) / std::max(winH, 1);
    // Window points (origin top-left) to screen pixels (origin bottom-left).
    auto toScreen = [&](float x, float y) { return glm::vec2(x * sx, m_height - y * sy); };
    auto push = [&](InputEvent::Kind kind, int id, glm::vec2 pos) {
        if (input) input->Push({kind, KeyCode::None, id, pos, {}});
    };

    SyncTextInput(input, sx, sy);

    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_TEXTINPUT:
            if (input && m_textInputOn) {
                InputEvent text;
                text.kind = InputEvent::Kind::Text;
                text.text = e.text.text;
                input->Push(text);
            }
            break;
        case SDL_TEXTEDITING:
            if (input && m_textInputOn) {
                InputEvent edit;
                edit.kind = InputEvent::Kind::Composition;
                edit.text = e.edit.text;
                input->Push(edit);
            }
            break;
        case SDL_QUIT:
            m_quit = true;
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_FOCUS_LOST:
                m_focused = false;
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                m_focused = true;
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
                m_minimised = true;
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
                m_minimised = false;
                break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                UpdateOutputSize();
                break;
            default:
                break;
            }
            // Runs after any window event, including unrelated ones, because SetPaused ignores
            // calls that change nothing.
            SetPaused(runtime);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Repeats from a held key are dropped, so one press gives one KeyDown and F11 does not
            // flicker between modes.
            if (e.key.repeat) break;
            if (e.type == SDL_KEYDOWN && e.key.keysym.scancode == SDL_SCANCODE_F11)
                SetFullscreen(!m_fullscreen);
            const KeyCode key = KeyFromScancode(e.key.keysym.scancode);
            if (key != KeyCode::None && input)
                input->Push({e.type == SDL_KEYDOWN ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp,
                             key,
                             0,
                             {},
                             {}});
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Mouse events that SDL makes up from touches are skipped, as the finger events
            // already report them; otherwise one tap would press pointer 0 too.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            push(e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::PointerDown : InputEvent::Kind::PointerUp,
                 0, toScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            push(InputEvent::Kind::PointerMove, 0,
                 toScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // A slot is claimed on finger down only. Motion or lifting of a finger that found no
            // slot gets -1 and is ignored.
            const int id = FingerSlot(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (id < 0) break;
            // Finger positions are fractions of the window, so they scale by the pixel size
            // directly: y 0.25 at height 1280 becomes 960 from the bottom.
            const glm::vec2 pos(e.tfinger.x * m_width, m_height - e.tfinger.y * m_height);
            push(e.type == SDL_FINGERDOWN ? InputEvent::Kind::PointerDown
                 : e.type == SDL_FINGERUP ? InputEvent::Kind::PointerUp
                                          : InputEvent::Kind::PointerMove,
                 id, pos);
            if (e.type == SDL_FINGERUP) m_fingers.erase(e.tfinger.fingerId);
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // In an added event, which is a device index; in a removed event it is an instance id,
            // hence the different lookup below.
            if (SDL_IsGameController(e.cdevice.which))
                if (auto* c = SDL_GameControllerOpen(e.cdevice.which)) m_controllers.push_back(c);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            for (auto it = m_controllers.begin(); it != m_controllers.end(); ++it)
                if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) == e.cdevice.which) {
                    SDL_GameControllerClose(*it);
                    m_controllers.erase(it);
                    // Erasing invalidates the iterator, so the loop must end here.
                    break;
                }
            break;
        default:
            break;
        }
    }
    // Sent after the events, so a resize handled in this poll reaches the render system before the
    // frame is drawn.
    if (auto* rs = RenderSystem::Of(runtime)) rs->SetScreenSize(m_width, m_height);
}

void SdlBackend::Present(Runtime& runtime) {
    const uint64_t submitStart = SDL_GetPerformanceCounter();
    RenderSystem* rs = RenderSystem::Of(runtime);
    DrawStats scratch;
    // Without a render system the counts go to a local, so the code below needs no null checks.
    DrawStats& stats = rs ? rs->Stats() : scratch;
    stats.sprites = stats.vertices = stats.drawCalls = stats.textureSwitches = 0;
    if (rs) {
        if (rs->Drawing()) m_device->Execute(rs->GetDrawList(), stats);
    } else {
        SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
        SDL_RenderClear(m_renderer);
    }
    if (!m_pendingShot.empty()) {
        // A window's back buffer is only defined before it is shown.
        Texture frame(m_width, m_height);
        if (SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, frame.Data(), m_width * 4) ==
            0) {
            // Alpha is every fourth byte, starting at index 3; setting it to 255 keeps blending
            // leftovers from making the PNG see-through.
            for (size_t i = 3; i < static_cast<size_t>(m_width) * m_height * 4; i += 4)
                frame.Data()[i] = 255;
            SdlImageCodec::SavePng(frame, m_pendingShot);
        } else {
            Log::Error(std::string("cannot read the frame back: ") + SDL_GetError());
        }
        // Cleared on failure as well, so a frame that cannot be read is not tried again on each
        // later one.
        m_pendingShot.clear();
    }
    SDL_RenderPresent(m_renderer);
    // The measured time includes SDL_RenderPresent, so with vsync it also holds the wait for the
    // display.
    stats.submitSeconds =
        static_cast<double>(SDL_GetPerformanceCounter() - submitStart) / SDL_GetPerformanceFrequency();
    if (m_offscreen) return;
    // Without vsync (or faster than the target), wait out the rest of the frame.
    const double budget = 1.0 / m_fps;
    // Counted from PollEvents, so the update between polling and presenting uses up the budget
    // too. At 60 fps, 10 ms spent leave 6.67 ms, which the cast cuts to a 6 ms delay.
    const double spent =
        static_cast<double>(SDL_GetPerformanceCounter() - m_frameStart) / SDL_GetPerformanceFrequency();
    if (spent < budget) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
}

void SdlBackend::Vibrate() {
    for (auto* c : m_controllers)
        SDL_GameControllerRumble(c, 0xC000, 0xC000, 200);
}

bool SdlBackend::CaptureFrame(Texture& out) {
    // Works offscreen only, as a window has no surface here. The texture must already have the
    // exact frame size, because the copy does not resize it.
    if (!m_surface || out.Width() != m_width || out.Height() != m_height) return false;
    SDL_LockSurface(m_surface);
    // Copied row by row, since the surface's pitch may be larger than the width times 4 bytes.
    for (int y = 0; y < m_height; ++y)
        std::memcpy(out.Data() + static_cast<size_t>(y) * m_width * 4,
                    static_cast<uint8_t*>(m_surface->pixels) + y * m_surface->pitch,
                    static_cast<size_t>(m_width) * 4);
    SDL_UnlockSurface(m_surface);
    // The picture is opaque: a frame is what the eye sees.
    for (size_t i = 3; i < static_cast<size_t>(m_width) * m_height * 4; i += 4)
        out.Data()[i] = 255;
    out.MarkChanged();
    return true;
}

// Offscreen, the result tells whether the PNG was written. For a window, true means that the
// request was queued for the next Present, and a second request before then replaces the first.
bool SdlBackend::SaveScreenshot(const std::filesystem::path& file) {
    SdlImageCodec::Install();
    std::error_code ec;
    // The error code overload keeps a failed directory creation from throwing; the code itself is
    // not looked at.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (!m_offscreen) {
        m_pendingShot = file;
        return true;
    }
    Texture frame(m_width, m_height);
    if (!CaptureFrame(frame)) return false;
    return SdlImageCodec::SavePng(frame, file);
}

} // namespace Engine::Sdl
