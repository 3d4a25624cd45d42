/*
 * Draws a pill-shaped switch from plain triangles and flips it on a click. The logical state
 * changes at once, while a separate 0..1 knob position follows it in LateUpdate; Draw takes both
 * the knob's place and the track's colour blend from that position. Setting the state silently, or
 * waking up, moves the knob straight to its end with no slide.
 */
#include "Engine/UI/Toggle.h"

#include "Engine/Core/PointerEventData.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Render/DrawList.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Engine::UI {

namespace {

constexpr int kArcSegments = 12;
constexpr int kKnobSegments = 24;
constexpr float kPi = 3.14159265358979f;

/// A fan of triangles from `centre` through the outline points, closed.
void Fan(DrawList& list, const Affine2D& toDraw, glm::vec2 centre, const std::vector<glm::vec2>& outline,
         Rgba8 color) {
    // The outline must run in order around the centre, and the centre must see each edge, as in
    // the convex shapes used here. The modulo joins the last point to the first, so n points make
    // n triangles.
    const auto n = static_cast<uint32_t>(outline.size());
    DrawVertex* v = list.AddTriangles(nullptr, n * 3);
    const glm::vec2 c = toDraw.Apply(centre);
    for (uint32_t i = 0; i < n; ++i) {
        v[i * 3 + 0] = {c, {0, 0}, color};
        v[i * 3 + 1] = {toDraw.Apply(outline[i]), {0, 0}, color};
        v[i * 3 + 2] = {toDraw.Apply(outline[(i + 1) % n]), {0, 0}, color};
    }
}

// Does not clamp t; the knob position passed in stays within 0..1.
Color Mix(const Color& a, const Color& b, float t) {
    return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

} // namespace

void Toggle::Awake() {
    Graphic::Awake();
    m_knob = m_isOn ? 1.0f : 0.0f;
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    m_isOn = on;
    m_knob = on ? 1.0f : 0.0f;
}

void Toggle::SetIsOn(bool on) {
    if (on == m_isOn) return;
    m_isOn = on;
    // m_knob is left behind on purpose of the slide, but listeners already read the new state.
    onValueChanged.Invoke(on);
}

void Toggle::LateUpdate() {
    const float target = m_isOn ? 1.0f : 0.0f;
    if (m_knob == target) return;
    // Unscaled time keeps the slide independent of the game's time scale.
    const float dt = GetSceneObject()->GetRuntime().GetTime().unscaledDeltaTime;
    const float step = KNOB_SLIDE_SECONDS > 0.0f ? dt / KNOB_SLIDE_SECONDS : 1.0f;
    // A slide time of 0.2 seconds and a frame of 0.05 would move the knob by 0.25. Capping at the
    // target prevents overshoot and makes the equality test above end the slide exactly.
    m_knob = m_knob < target ? std::min(target, m_knob + step) : std::max(target, m_knob - step);
}

void Toggle::Draw(UIDrawContext& ctx) {
    glm::vec2 lo, hi;
    LocalRect(lo, hi);
    const glm::vec2 size = hi - lo;
    if (size.x <= 0.0f || size.y <= 0.0f) return;
    const Affine2D toDraw = LocalToDraw(ctx);
    Color tint = DrawnColor();
    // Halving the shared tint fades track and knob together.
    if (!interactable) tint.a *= 0.5f;
    if (tint.a <= 0.0f) return;

    // The track: a pill as tall as the rectangle (a circle when it is not wider than tall).
    const float r = std::min(size.x, size.y) * 0.5f;
    const glm::vec2 centre = (lo + hi) * 0.5f;
    // Centres of the round ends. A 60 by 30 rectangle starting at x = 0 has r = 15 and centres at
    // x = 15 and 45, which are also the knob's two end positions.
    const glm::vec2 left{lo.x + r, centre.y}, right{hi.x - r, centre.y};
    std::vector<glm::vec2> track;
    track.reserve(kArcSegments * 2 + 2);
    // The right arc runs from -90 to 90 degrees and the left one from 90 to 270, so the points
    // form one continuous loop; the straight edges come from joining the arcs.
    for (int i = 0; i <= kArcSegments; ++i) {
        const float a = -kPi * 0.5f + kPi * i / kArcSegments;
        track.push_back(right + glm::vec2(std::cos(a), std::sin(a)) * r);
    }
    for (int i = 0; i <= kArcSegments; ++i) {
        const float a = kPi * 0.5f + kPi * i / kArcSegments;
        track.push_back(left + glm::vec2(std::cos(a), std::sin(a)) * r);
    }
    Fan(ctx.list, toDraw, centre, track, DrawList::ToRgba8(Mix(offColor, onColor, m_knob) * tint));

    // The knob, a little inside the track's end.
    const float kr = r * 0.78f;
    const glm::vec2 knob = left + (right - left) * m_knob;
    std::vector<glm::vec2> circle;
    circle.reserve(kKnobSegments);
    for (int i = 0; i < kKnobSegments; ++i) {
        const float a = 2.0f * kPi * i / kKnobSegments;
        circle.push_back(knob + glm::vec2(std::cos(a), std::sin(a)) * kr);
    }
    Fan(ctx.list, toDraw, knob, circle, DrawList::ToRgba8(knobColor * tint));
}

void Toggle::OnPointerDown(PointerEventData& e) {
    e.used = true;
}

void Toggle::OnPointerUp(PointerEventData& e) {
    e.used = true;
}

void Toggle::OnPointerClick(PointerEventData& e) {
    e.used = true;
    // The state flips on the click, not on the press, though all three handlers mark the event
    // used even when not interactable.
    if (interactable && IsActiveAndEnabled()) SetIsOn(!m_isOn);
}

} // namespace Engine::UI
