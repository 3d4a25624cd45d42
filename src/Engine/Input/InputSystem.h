#pragma once
#include "Engine/Core/Subsystem.h"
#include "Engine/Input/InputEvent.h"
#include "Engine/Input/KeyCode.h"
#include "Engine/Input/Touch.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Runtime;

/// Keyboard and pointer state for the frame. Events (from the backend, or injected) queue up and
/// are applied at the start of the next frame, so game code sees one consistent state per frame.
/// Injected input takes exactly the path real input takes: the autopilot and tests play through it.
/// A press and release within one frame are spread over two frames, so every press is seen.
class InputSystem : public Subsystem {
public:
    static constexpr int kMaxTouches = 10;

    explicit InputSystem(Runtime& runtime);
    ~InputSystem() override;
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    static InputSystem* Of(Runtime& runtime);

    /// Queues an event for the next frame (`delayFrames` later still).
    void Push(const InputEvent& event, uint32_t delayFrames = 0);

    // Injection, as a player would do it.
    void InjectKey(KeyCode key, bool down, uint32_t delayFrames = 0);
    /// Down next frame, up the frame after.
    void InjectKeyPress(KeyCode key);
    void InjectPointerDown(glm::vec2 screen, int pointerId = 0, uint32_t delayFrames = 0);
    void InjectPointerMove(glm::vec2 screen, int pointerId = 0, uint32_t delayFrames = 0);
    void InjectPointerUp(glm::vec2 screen, int pointerId = 0, uint32_t delayFrames = 0);
    /// A tap: down next frame, up the frame after, at the same spot.
    void InjectClick(glm::vec2 screen, int pointerId = 0);
    /// A drag: down next frame, then `moveFrames` moves evenly to `to`, then up.
    void InjectDrag(glm::vec2 from, glm::vec2 to, int moveFrames, int pointerId = 0);

    /// Text typed (committed) next frame, as a keyboard or an IME would deliver it.
    void InjectText(std::string_view utf8, uint32_t delayFrames = 0);
    /// The IME's text being composed, next frame (empty: composing ended).
    void InjectComposition(std::string_view utf8, uint32_t delayFrames = 0);

    /// Text committed this frame, UTF-8, in typing order.
    const std::string& TextThisFrame() const { return m_text; }
    /// What the IME is composing now (not yet committed), UTF-8.
    const std::string& Composition() const { return m_composition; }
    /// Whether a text field wants typed text (the backend turns the platform's text input and
    /// IME on while it does); `area` is the field, screen pixels, for the IME's candidate list.
    void SetTextInputWanted(bool wanted, glm::vec4 area = glm::vec4(0.0f));
    bool TextInputWanted() const { return m_textWanted; }
    /// x, y (lower-left), width, height in screen pixels, origin bottom-left.
    glm::vec4 TextInputArea() const { return m_textArea; }

    bool GetKey(KeyCode key) const { return m_held[Index(key)]; }
    bool GetKeyDown(KeyCode key) const { return m_down[Index(key)]; }
    bool GetKeyUp(KeyCode key) const { return m_up[Index(key)]; }
    bool AnyKey() const;

    int TouchCount() const { return m_touchCount; }
    /// Touch `index` (0 ≤ index < TouchCount()); transient: read it this frame.
    const Touch& GetTouch(int index) const { return m_touches[static_cast<size_t>(index)]; }
    const Touch* FindTouch(int fingerId) const;
    /// The last pointer position seen (the mouse, even when no button is held).
    glm::vec2 MousePosition() const { return m_mouse; }
    size_t PendingEvents() const { return m_queue.size(); }

    void OnInput(Runtime& runtime) override;
    void OnShutdown(Runtime& runtime) override;

private:
    struct Queued {
        InputEvent event;
        uint64_t frame; ///< first frame it may apply in
    };
    static size_t Index(KeyCode key) {
        size_t i = static_cast<size_t>(key);
        return i < static_cast<size_t>(KeyCode::Count) ? i : 0;
    }
    uint64_t NextFrame() const;
    /// False when the event must wait for the next frame.
    bool Apply(const InputEvent& e, double now);
    Touch* Find(int fingerId);

    Runtime* m_runtime;
    bool m_runtimeGone = false;
    std::array<bool, static_cast<size_t>(KeyCode::Count)> m_held{};
    std::array<bool, static_cast<size_t>(KeyCode::Count)> m_down{};
    std::array<bool, static_cast<size_t>(KeyCode::Count)> m_up{};
    std::array<Touch, kMaxTouches> m_touches{};
    std::array<bool, kMaxTouches> m_begunThisFrame{};
    int m_touchCount = 0;
    glm::vec2 m_mouse{0.0f};
    std::string m_text;
    std::string m_composition;
    bool m_textWanted = false;
    glm::vec4 m_textArea{0.0f};
    std::vector<Queued> m_queue;
    std::vector<Queued> m_later;
};

/// The current runtime's input, for game code: Input::GetKey("W"), Input::GetTouch(0).
/// With no input system every query reads as nothing pressed.
class Input {
public:
    static bool GetKey(std::string_view name);
    static bool GetKeyDown(std::string_view name);
    static bool GetKeyUp(std::string_view name);
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static int TouchCount();
    /// Transient: read it this frame.
    static Touch GetTouch(int index);
    static glm::vec2 MousePosition();
    /// The left mouse button is touch 0: held, pressed this frame, released this frame.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static InputSystem* System();
};

} // namespace Engine
