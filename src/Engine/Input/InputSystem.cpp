/*
 * Turns raw input events into per-frame key, touch and text state that game code polls. Pushed and
 * injected events wait in a queue, each stamped with the first frame it may take effect. OnInput
 * clears the one-frame flags, drops finished touches and replays the due events in order through
 * Apply, which may refuse one so that a press is seen before its release. Refused events, and
 * later due ones of the same pointer or keyboard, wait for the next frame. The static Input
 * functions read the current runtime's system and answer with rest values when there is none.
 */
#include "Engine/Input/InputSystem.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"

#include <algorithm>
#include <set>
#include <string>

namespace Engine {

InputSystem::InputSystem(Runtime& runtime) : m_runtime(&runtime) {
    m_queue.reserve(64);
    m_later.reserve(64);
    runtime.AddSubsystem(this);
}

// OnShutdown sets the flag when the runtime goes first; its pointer is then not touched again
// here.
InputSystem::~InputSystem() {
    if (!m_runtimeGone) m_runtime->RemoveSubsystem(this);
}

InputSystem* InputSystem::Of(Runtime& runtime) {
    return runtime.GetSubsystem<InputSystem>();
}

void InputSystem::OnShutdown(Runtime&) {
    m_runtimeGone = true;
}

// The same count as OnInput's `frame`, so an event pushed without delay is due at the next
// OnInput.
uint64_t InputSystem::NextFrame() const {
    return m_runtime->GetTime().frameCount + 1;
}

void InputSystem::Push(const InputEvent& event, uint32_t delayFrames) {
    m_queue.push_back({event, NextFrame() + delayFrames});
}

void InputSystem::InjectKey(KeyCode key, bool down, uint32_t delayFrames) {
    InputEvent e;
    e.kind = down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
    e.key = key;
    Push(e, delayFrames);
}

void InputSystem::InjectKeyPress(KeyCode key) {
    InjectKey(key, true, 0);
    InjectKey(key, false, 1);
}

void InputSystem::InjectPointerDown(glm::vec2 screen, int pointerId, uint32_t delayFrames) {
    Push({InputEvent::Kind::PointerDown, KeyCode::None, pointerId, screen, {}}, delayFrames);
}
void InputSystem::InjectPointerMove(glm::vec2 screen, int pointerId, uint32_t delayFrames) {
    Push({InputEvent::Kind::PointerMove, KeyCode::None, pointerId, screen, {}}, delayFrames);
}
void InputSystem::InjectPointerUp(glm::vec2 screen, int pointerId, uint32_t delayFrames) {
    Push({InputEvent::Kind::PointerUp, KeyCode::None, pointerId, screen, {}}, delayFrames);
}

void InputSystem::InjectClick(glm::vec2 screen, int pointerId) {
    InjectPointerDown(screen, pointerId, 0);
    InjectPointerUp(screen, pointerId, 1);
}

// With 4 move frames from x 0 to 100 the moves land at 25, 50, 75 and 100 on delays 1 to 4, and
// the release on 5. At least one move is sent, so the pointer reaches the target before the
// release.
void InputSystem::InjectDrag(glm::vec2 from, glm::vec2 to, int moveFrames, int pointerId) {
    moveFrames = std::max(moveFrames, 1);
    InjectPointerDown(from, pointerId, 0);
    for (int i = 1; i <= moveFrames; ++i)
        InjectPointerMove(from + (to - from) * (static_cast<float>(i) / moveFrames), pointerId,
                          static_cast<uint32_t>(i));
    InjectPointerUp(to, pointerId, static_cast<uint32_t>(moveFrames + 1));
}

void InputSystem::InjectText(std::string_view utf8, uint32_t delayFrames) {
    InputEvent e;
    e.kind = InputEvent::Kind::Text;
    e.text = std::string(utf8);
    Push(e, delayFrames);
}

void InputSystem::InjectComposition(std::string_view utf8, uint32_t delayFrames) {
    InputEvent e;
    e.kind = InputEvent::Kind::Composition;
    e.text = std::string(utf8);
    Push(e, delayFrames);
}

void InputSystem::SetTextInputWanted(bool wanted, glm::vec4 area) {
    m_textWanted = wanted;
    m_textArea = wanted ? area : glm::vec4(0.0f);
}

// Slot 0 is skipped, as Apply never sets it. A touch still counts in the frame it ends, since it
// leaves the list at the next OnInput.
bool InputSystem::AnyKey() const {
    return std::any_of(m_held.begin() + 1, m_held.end(), [](bool b) { return b; }) || m_touchCount > 0;
}

Touch* InputSystem::Find(int fingerId) {
    for (int i = 0; i < m_touchCount; ++i)
        if (m_touches[i].fingerId == fingerId) return &m_touches[i];
    return nullptr;
}

const Touch* InputSystem::FindTouch(int fingerId) const {
    return const_cast<InputSystem*>(this)->Find(fingerId);
}

// Returns false to ask for another try next frame. True means done with, which includes events
// that are ignored, such as a key-down for a key already held.
bool InputSystem::Apply(const InputEvent& e, double now) {
    using K = InputEvent::Kind;
    const size_t k = Index(e.key);
    switch (e.kind) {
    case K::KeyDown:
        if (k && !m_held[k]) m_held[k] = m_down[k] = true;
        return true;
    case K::KeyUp:
        if (k && m_held[k]) {
            // Pressed this very frame: let the game see it held for one frame first.
            if (m_down[k]) return false;
            m_held[k] = false;
            m_up[k] = true;
        }
        return true;
    case K::Text:
        // Committing ends any composition.
        m_text += e.text;
        m_composition.clear();
        return true;
    case K::Composition:
        m_composition = e.text;
        return true;
    default:
        break;
    }
    // Kept even when no touch is down, so a hovering mouse still updates its position.
    if (e.pointerId == 0) m_mouse = e.position;
    Touch* t = Find(e.pointerId);
    // Index into m_begunThisFrame, which runs parallel to m_touches. It is -1 only without a
    // touch, and the cases below that use it have returned by then.
    const int slot = t ? static_cast<int>(t - m_touches.data()) : -1;
    switch (e.kind) {
    case K::PointerDown:
        if (t && t->phase != TouchPhase::Ended && t->phase != TouchPhase::Canceled) {
            t->deltaPosition += e.position - t->position;
            t->position = e.position;
            return true;
        }
        if (t) return false; // the last one's release must be seen first
        // With all slots taken the press is dropped, and its later moves and release are too, as
        // they find no touch.
        if (m_touchCount >= kMaxTouches) return true;
        m_touches[m_touchCount] = Touch{e.pointerId, e.position, {0, 0}, e.position, TouchPhase::Began, now};
        m_begunThisFrame[m_touchCount] = true;
        ++m_touchCount;
        return true;
    case K::PointerMove:
        if (!t || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) return true;
        // Moves add up within a frame: 10 to 14 to 20 gives a delta of 10, not 6.
        t->deltaPosition += e.position - t->position;
        t->position = e.position;
        // Began stays for the whole first frame, or code polling after this move would miss the
        // press.
        if (!m_begunThisFrame[slot]) t->phase = TouchPhase::Moved;
        return true;
    case K::PointerUp:
    case K::PointerCancel:
        if (!t || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) return true;
        if (m_begunThisFrame[slot]) return false;
        t->deltaPosition += e.position - t->position;
        t->position = e.position;
        t->phase = e.kind == K::PointerUp ? TouchPhase::Ended : TouchPhase::Canceled;
        return true;
    default:
        return true;
    }
}

void InputSystem::OnInput(Runtime& runtime) {
    m_down.fill(false);
    m_up.fill(false);
    m_text.clear();
    // Touches that ended last frame leave; the rest stand still until an event moves them.
    int kept = 0;
    for (int i = 0; i < m_touchCount; ++i) {
        Touch t = m_touches[i];
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) continue;
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {0, 0};
        m_touches[kept] = t;
        m_begunThisFrame[kept] = false;
        ++kept;
    }
    m_touchCount = kept;

    const uint64_t frame = runtime.GetTime().frameCount + 1;
    const double now = runtime.GetTime().unscaledTime;
    m_later.clear();
    // Ids are clamped to 0 through kMaxTouches, hence the extra element. Larger ids share the last
    // lane and may wait for one another.
    bool blocked[kMaxTouches + 1] = {};
    bool keyBlocked = false;
    for (const Queued& q : m_queue) {
        // Text goes in the keyboard's lane: typed text and keys keep their order.
        const bool isKey =
            q.event.kind == InputEvent::Kind::KeyDown || q.event.kind == InputEvent::Kind::KeyUp ||
            q.event.kind == InputEvent::Kind::Text || q.event.kind == InputEvent::Kind::Composition;
        // Once one event of a pointer (or the keyboard) waits, its later events wait too: order holds.
        const int lane = std::clamp(q.event.pointerId, 0, kMaxTouches);
        // Apply comes last because it changes state: events not yet due or held back must not
        // reach it. Say key down, key up and text are due together: the down applies, the up is
        // refused, the text waits behind it, and both apply next frame.
        if (q.frame > frame || (isKey ? keyBlocked : blocked[lane]) || !Apply(q.event, now)) {
            m_later.push_back({q.event, std::max(q.frame, frame + 1)});
            // Only a due event closes its lane; one delayed to a future frame does not hold back
            // events queued after it that are due now.
            if (q.frame <= frame) (isKey ? keyBlocked : blocked[lane]) = true;
        }
    }
    m_queue.swap(m_later);
}

// ---- facade -------------------------------------------------------------------------------------

InputSystem* Input::System() {
    Runtime* rt = Runtime::TryCurrent();
    return rt ? InputSystem::Of(*rt) : nullptr;
}

namespace {
// Warns once per unknown name, since a lookup may be repeated every frame. The None it returns
// then reads as not pressed.
KeyCode Lookup(std::string_view name) {
    KeyCode key = KeyNames::FromName(name);
    if (key == KeyCode::None) {
        static std::set<std::string, std::less<>> warned;
        if (warned.insert(std::string(name)).second)
            Log::Warning("unknown key name '" + std::string(name) + "'");
    }
    return key;
}
} // namespace

bool Input::GetKey(KeyCode key) {
    auto* s = System();
    return s && key != KeyCode::None && s->GetKey(key);
}
bool Input::GetKeyDown(KeyCode key) {
    auto* s = System();
    return s && key != KeyCode::None && s->GetKeyDown(key);
}
bool Input::GetKeyUp(KeyCode key) {
    auto* s = System();
    return s && key != KeyCode::None && s->GetKeyUp(key);
}
bool Input::GetKey(std::string_view name) {
    return GetKey(Lookup(name));
}
bool Input::GetKeyDown(std::string_view name) {
    return GetKeyDown(Lookup(name));
}
bool Input::GetKeyUp(std::string_view name) {
    return GetKeyUp(Lookup(name));
}

int Input::TouchCount() {
    auto* s = System();
    return s ? s->TouchCount() : 0;
}

Touch Input::GetTouch(int index) {
    auto* s = System();
    if (!s || index < 0 || index >= s->TouchCount()) return Touch{};
    return s->GetTouch(index);
}

glm::vec2 Input::MousePosition() {
    auto* s = System();
    return s ? s->MousePosition() : glm::vec2(0.0f);
}

// Button 0 is pointer 0 and other buttons read false. A finished touch stays listed for one last
// frame, hence the phase checks.
bool Input::GetMouseButton(int button) {
    auto* s = System();
    if (!s || button != 0) return false;
    const Touch* t = s->FindTouch(0);
    return t && t->phase != TouchPhase::Ended && t->phase != TouchPhase::Canceled;
}

bool Input::GetMouseButtonDown(int button) {
    auto* s = System();
    if (!s || button != 0) return false;
    const Touch* t = s->FindTouch(0);
    return t && t->phase == TouchPhase::Began;
}

// A canceled press is reported neither as held nor as up, so code that waits for the up alone must
// allow for that.
bool Input::GetMouseButtonUp(int button) {
    auto* s = System();
    if (!s || button != 0) return false;
    const Touch* t = s->FindTouch(0);
    return t && t->phase == TouchPhase::Ended;
}

} // namespace Engine
