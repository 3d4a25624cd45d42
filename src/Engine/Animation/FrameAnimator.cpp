/*
 * Advances a clip by the frame time, shows its sprites and sends its frame events to the other
 * components of the object. Update first tries a short path that merely adds time; otherwise it
 * enters a newly assigned controller, takes at most one trigger transition, sends events still due
 * and then steps frame by frame. Start, Play, transitions and follow-on clips all go through
 * Enter, which resets the playback state as a whole. Receivers may switch clips or destroy the
 * object during an event, so stepping stops as soon as SendEvents returns false.
 */
#include "Engine/Animation/FrameAnimator.h"

#include "Engine/Animation/AnimationEventReceiver.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Render/SpriteDisplay.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {
// CurrentClip returns a reference, so the empty name has to outlive the call.
const std::string kNone;
}

ISpriteDisplay* FrameAnimator::Display() {
    // The cached pointer is used only while the Ref to its component still holds; otherwise the
    // components are searched again and the first sprite display wins.
    if (m_displayComponent) return m_display;
    m_display = nullptr;
    for (auto& c : GetSceneObject()->Components())
        if (auto* d = dynamic_cast<ISpriteDisplay*>(c.get())) {
            m_displayComponent = c.get();
            m_display = d;
            break;
        }
    return m_display;
}

const std::string& FrameAnimator::CurrentClip() const {
    // m_clip indexes the clips of m_active. After a controller swap it means nothing for the new
    // one until Enter runs, hence the comparison before indexing.
    return controller && controller == m_active && m_clip >= 0 ? controller->clips[m_clip].name : kNone;
}

float FrameAnimator::NormalizedTime() const {
    if (!controller || controller != m_active || m_clip < 0) return 0.0f;
    const FrameClip& c = controller->clips[m_clip];
    const double len = c.frames.size() / std::max(c.fps, 1e-3f);
    // With 8 frames at 4 fps a clip lasts 2 s, so one finished loop plus 0.5 s gives 1.25.
    return len > 0 ? static_cast<float>(m_loops + m_time / len) : 0.0f;
}

void FrameAnimator::Start() {
    // A clip already entered by Play on this controller is left alone, so calling Play before
    // Start is not undone.
    if (controller && (m_clip < 0 || controller != m_active)) {
        controller->ResolveFrames();
        const int first = controller->IndexOf(controller->defaultClip);
        // An unknown default falls back to the first clip; a controller without clips enters -1,
        // which stops playback.
        Enter(first >= 0 ? first : (controller->clips.empty() ? -1 : 0), 0.0f);
    }
}

void FrameAnimator::Play(const std::string& clip, float normalizedTime) {
    if (!controller) return;
    controller->ResolveFrames();
    const int index = controller->IndexOf(clip);
    if (index < 0) {
        Log::Warning(GetSceneObject()->Name() + ": no animation clip '" + clip + "'");
        return;
    }
    Enter(index, normalizedTime);
}

bool FrameAnimator::FrameDue(double time) const {
    // The small addend counts a time that rounding left just below a frame boundary as having
    // reached it.
    return static_cast<int>(std::floor(time / m_frameSeconds + 1e-9)) > m_frame;
}

void FrameAnimator::NoteFrame() {
    // A millionth of the frame's end short: far more than the rounding of the exact test.
    m_stepAt = m_frameSeconds * (m_frame + 1) * (1.0 - 1e-6);
}

void FrameAnimator::Enter(int clip, float normalizedTime) {
    m_active = controller;
    m_activeController = controller.get();
    m_clip = clip;
    m_loops = 0;
    m_playing = clip >= 0;
    if (clip < 0) return;
    const FrameClip& c = controller->clips[clip];
    const int n = static_cast<int>(c.frames.size());
    const double len = n / std::max(c.fps, 1e-3f);
    m_frameSeconds = 1.0 / std::max(c.fps, 1e-3f);
    m_time = std::clamp(static_cast<double>(normalizedTime), 0.0, 1.0) * len;
    // At position 1, a clip of 4 frames at 8 fps computes frame 4, which is held to the last
    // index, 3.
    m_frame = n > 0 ? std::min(static_cast<int>(m_time * c.fps), n - 1) : 0;
    NoteFrame();
    // Entering only marks the events; Update sends them, so Play does not call receivers itself.
    m_eventsDue = true;
    ShowFrame();
}

void FrameAnimator::ShowFrame() {
    const FrameClip& c = controller->clips[m_clip];
    if (m_frame < 0 || m_frame >= static_cast<int>(c.frames.size())) return;
    if (ISpriteDisplay* d = Display()) d->SetDisplayedSprite(c.frames[m_frame]);
}

bool FrameAnimator::SendEvents(int frame) {
    const int clip = m_clip;
    // Held while the receivers run, one of which may swap the controller; its clips do not
    // change while playing, so the names are read in place.
    const std::shared_ptr<AnimatorController> keep = controller;
    const std::vector<AnimationFrameEvent>& events = keep->clips[clip].events;
    for (size_t k = 0; k < events.size(); ++k) {
        if (events[k].frame != frame) continue;
        const std::string_view name = events[k].name;
        // A receiver may destroy this object. After each call the Ref is tested before any member
        // is touched again.
        Ref<SceneObject> self = GetSceneObject();
        auto& comps = GetSceneObject()->Components();
        // Walked by index with the size read on each pass, since a receiver may change the
        // component list during the loop.
        for (size_t i = 0; i < comps.size(); ++i) {
            Ref<Component> c = comps[i].get();
            if (!c->IsActiveAndEnabled()) continue;
            if (auto* r = dynamic_cast<IAnimationEventReceiver*>(c.Get())) r->OnAnimationEvent(name);
            if (!self) return false;
        }
        if (m_clip != clip || controller != keep) return false; // a receiver switched clips
    }
    return true;
}

void FrameAnimator::SetTrigger(const std::string& trigger) {
    // Setting a trigger twice before it is taken counts once.
    if (!IsTriggerSet(trigger)) m_triggers.push_back(trigger);
    m_hasTriggers = !m_triggers.empty();
}

void FrameAnimator::ResetTrigger(const std::string& trigger) {
    m_triggers.erase(std::remove(m_triggers.begin(), m_triggers.end(), trigger), m_triggers.end());
    m_hasTriggers = !m_triggers.empty();
}

bool FrameAnimator::IsTriggerSet(const std::string& trigger) const {
    return std::find(m_triggers.begin(), m_triggers.end(), trigger) != m_triggers.end();
}

void FrameAnimator::TakeTriggers() {
    if (m_triggers.empty() || !controller) return;
    const std::string& current = CurrentClip();
    // The controller's order of transitions decides which trigger wins, not the order in which
    // triggers were set. A trigger without a usable transition stays set.
    for (const AnimatorTransition& t : controller->transitions) {
        if (!(t.from.empty() || t.from == "*" || t.from == current)) continue;
        auto it = std::find(m_triggers.begin(), m_triggers.end(), t.trigger);
        if (it == m_triggers.end()) continue;
        const int to = controller->IndexOf(t.to);
        if (to < 0) continue;
        m_triggers.erase(it);
        m_hasTriggers = !m_triggers.empty();
        Enter(to, 0.0f);
        return; // one transition per frame
    }
}

void FrameAnimator::Update() {
    // Most frames of a running clip show nothing new: time is added and that is all; a clip
    // that has ended has nothing at all to do. Told from the animator's first fields, without
    // reading its controller or its object; the steps below decide the rest, from the time as
    // it was. (m_playing implies a clip, m_clock a controller that was entered.)
    if (m_clock && !m_eventsDue && !m_hasTriggers && controller.get() == m_activeController) {
        if (!m_playing) return;
        const Time& time = m_clock->GetTime();
        const float dt = (useUnscaledTime ? time.unscaledDeltaTime : time.deltaTime) * std::max(speed, 0.0f);
        if (dt <= 0.0f) return;
        const double t = m_time + dt;
        // The cheap comparison settles most frames. When a step is due, m_time is left unchanged,
        // because the full path below adds the same dt itself.
        if (t < m_stepAt || !FrameDue(t)) {
            m_time = t;
            return;
        }
    }
    if (!controller || controller->clips.empty()) return;
    if (!m_clock) m_clock = &GetSceneObject()->GetRuntime(); // an object never changes runtime
    if (controller != m_active) Start();                     // a new controller starts on its default clip
    TakeTriggers();
    if (m_clip < 0) return;
    if (m_eventsDue) {
        // Cleared before sending, so a receiver that calls Play can set it again for the new
        // clip's first events.
        m_eventsDue = false;
        if (!SendEvents(m_frame)) return;
    }
    if (!m_playing) return;
    const Time& time = m_clock->GetTime();
    const float dt = (useUnscaledTime ? time.unscaledDeltaTime : time.deltaTime) * std::max(speed, 0.0f);
    if (dt <= 0.0f) return;
    m_time += dt;
    // Step frame by frame so every event on the way is sent, in order.
    for (int guard = 0; guard < 10000; ++guard) {
        // Fetched anew on each pass, because a follow-on clip changes m_clip.
        const FrameClip& c = controller->clips[m_clip];
        const int n = static_cast<int>(c.frames.size());
        if (n == 0) return;
        const double frameLen = 1.0 / std::max(c.fps, 1e-3f);
        const int due = static_cast<int>(std::floor(m_time / frameLen + 1e-9));
        if (due <= m_frame) return;
        int next = m_frame + 1;
        if (next >= n) {
            if (c.loop) {
                // Only the clip's length is taken off, so the surplus carries over: 4 frames at 10
                // fps with 0.43 s on the clock wrap to frame 0 at 0.03 s.
                m_time -= n * frameLen;
                ++m_loops;
                next = 0;
            } else {
                const int follow = c.next.empty() ? -1 : controller->IndexOf(c.next);
                if (follow >= 0) {
                    // Saved before Enter resets the time. A 0.3 s clip at 0.35 s hands 0.05 s to
                    // its successor.
                    const double carry = m_time - n * frameLen;
                    Enter(follow, 0.0f);
                    // The first frame's events are sent right here; leaving the flag set would
                    // send them again on the next update.
                    m_eventsDue = false;
                    m_time = std::max(carry, 0.0);
                    if (!SendEvents(0)) return;
                    continue;
                }
                // Pinned to the clip's end so NormalizedTime does not run past it; the last sprite
                // stays on the display.
                m_time = n * frameLen;
                m_playing = false;
                return;
            }
        }
        m_frame = next;
        NoteFrame();
        ShowFrame();
        if (!SendEvents(m_frame) || !m_playing) return;
    }
}

} // namespace Engine
