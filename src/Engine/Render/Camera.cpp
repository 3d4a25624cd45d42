/*
 * Maps between world, viewport and screen coordinates for an orthographic camera. The viewport
 * rectangle, clamped to the screen, gives the pixel area; its height and orthographicSize give the
 * scale, and the transform gives position and rotation. WorldToScreen combines these into one
 * affine map, which the point conversions apply or invert. Enabled cameras register with the
 * render system, where Main looks first.
 */
#include "Engine/Render/Camera.h"

#include "Engine/Core/Runtime.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Render/RenderSystem.h"
#include "Engine/Render/Screen.h"

#include <algorithm>
#include <cmath>

namespace Engine {

Camera* Camera::Main() {
    Runtime* rt = Runtime::TryCurrent();
    RenderSystem* rs = rt ? RenderSystem::Of(*rt) : nullptr;
    if (rs) {
        // A tagged camera wins wherever it stands in the list; without one, the first in the list
        // is used.
        for (Camera* c : rs->Cameras())
            if (c->GetSceneObject()->CompareTag("MainCamera")) return c;
        return rs->Cameras().empty() ? nullptr : rs->Cameras().front();
    }
    // No render system (a bare headless runtime): look through the scene.
    if (!rt) return nullptr;
    Camera* first = nullptr;
    std::vector<Camera*> all;
    rt->FindObjectsOfType(all);
    for (Camera* c : all) {
        if (!c->IsActiveAndEnabled()) continue;
        if (c->GetSceneObject()->CompareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

glm::ivec2 Camera::ScreenSize() const {
    if (RenderSystem* rs = RenderSystem::Of(GetSceneObject()->GetRuntime())) return rs->ScreenSize();
    return Screen::Size();
}

RectI Camera::PixelRect() const {
    const glm::ivec2 screen = ScreenSize();
    // Edges are clamped rather than sizes: x = -0.25 with width 0.5 leaves 0 to 0.25.
    const float x0 = std::clamp(viewportRect.x, 0.0f, 1.0f), y0 = std::clamp(viewportRect.y, 0.0f, 1.0f);
    const float x1 = std::clamp(viewportRect.x + viewportRect.z, 0.0f, 1.0f);
    const float y1 = std::clamp(viewportRect.y + viewportRect.w, 0.0f, 1.0f);
    // Both edges are rounded and the size is their difference, so adjoining viewports leave no gap
    // or overlap. On a screen 101 pixels wide, halves meet at 51 and get widths of 51 and 50.
    const int px0 = static_cast<int>(std::lround(x0 * screen.x)),
              py0 = static_cast<int>(std::lround(y0 * screen.y));
    const int px1 = static_cast<int>(std::lround(x1 * screen.x)),
              py1 = static_cast<int>(std::lround(y1 * screen.y));
    return {px0, py0, std::max(px1 - px0, 0), std::max(py1 - py0, 0)};
}

float Camera::Aspect() const {
    RectI r = PixelRect();
    return r.h > 0 ? static_cast<float>(r.w) / r.h : 1.0f;
}

glm::vec2 Camera::HalfExtents() const {
    return {orthographicSize * Aspect(), orthographicSize};
}

float Camera::PixelsPerUnit() const {
    RectI r = PixelRect();
    // orthographicSize is half the visible height: 1080 pixels at size 5 give 1080 / 10 = 108
    // pixels per unit.
    return orthographicSize > 0.0f ? r.h / (2.0f * orthographicSize) : 1.0f;
}

Affine2D Camera::WorldToScreen() const {
    const Transform& t = GetTransform();
    const glm::vec3 pos = t.Position();
    const float angle = glm::radians(t.EulerZ());
    // The angle is negated because the view turns the world opposite to the camera.
    const float c = std::cos(-angle), s = std::sin(-angle);
    const float k = PixelsPerUnit();
    const RectI r = PixelRect();
    Affine2D view; // world → camera-local, then scaled to pixels around the viewport centre
    // glm takes columns, so the first pair is where the world's x axis goes.
    view.m = glm::mat2(c * k, s * k, -s * k, c * k);
    // Chosen so that the camera's own position lands on the viewport's centre.
    view.t = glm::vec2(r.x + r.w * 0.5f, r.y + r.h * 0.5f) - view.m * glm::vec2(pos.x, pos.y);
    return view;
}

Affine2D Camera::WorldToDrawPixels() const {
    // Turns y upside down: at height 1080, y = 0 becomes 1080 and y = 1080 becomes 0.
    Affine2D flip{glm::mat2(1, 0, 0, -1), glm::vec2(0, static_cast<float>(ScreenSize().y))};
    return flip * WorldToScreen();
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    glm::vec2 w = WorldToScreen().Inverse().Apply({screen.x, screen.y});
    // z is a distance from the camera's plane, not a world z; WorldToScreenPoint subtracts the
    // same offset, so the two undo each other.
    return {w.x, w.y, GetTransform().Position().z + screen.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    glm::vec2 s = WorldToScreen().Apply({world.x, world.y});
    return {s.x, s.y, world.z - GetTransform().Position().z};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& v) const {
    RectI r = PixelRect();
    return ScreenToWorldPoint({r.x + v.x * r.w, r.y + v.y * r.h, v.z});
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    RectI r = PixelRect();
    glm::vec3 s = WorldToScreenPoint(world);
    // An empty viewport gives 0 instead of dividing by zero.
    return {r.w ? (s.x - r.x) / r.w : 0.0f, r.h ? (s.y - r.y) / r.h : 0.0f, s.z};
}

void Camera::OnEnable() {
    if (auto* rs = RenderSystem::Of(GetSceneObject()->GetRuntime())) rs->Add(this);
}

void Camera::OnDisable() {
    if (auto* rs = RenderSystem::Of(GetSceneObject()->GetRuntime())) rs->Remove(this);
}

} // namespace Engine
