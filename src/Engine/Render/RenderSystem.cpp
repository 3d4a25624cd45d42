#include "Engine/Render/RenderSystem.h"

#include "Engine/Core/Runtime.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/RenderOverlay.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Render/Screen.h"

#include <algorithm>
#include <cmath>

namespace Engine {

RenderSystem::RenderSystem(Runtime& runtime)
    : m_runtime(&runtime), m_screen(Screen::kDefaultWidth, Screen::kDefaultHeight) {
    runtime.AddSubsystem(this);
    // Adopt whatever the scene already holds (the system may be installed after objects exist).
    std::vector<Renderer*> renderers;
    runtime.FindObjectsOfType(renderers);
    for (Renderer* r : renderers)
        if (r->IsActiveAndEnabled()) Add(r);
    std::vector<Camera*> cameras;
    runtime.FindObjectsOfType(cameras);
    for (Camera* c : cameras)
        if (c->IsActiveAndEnabled()) Add(c);
}

RenderSystem::~RenderSystem() {
    for (Renderer* r : m_renderers)
        r->m_slot = -1;
    if (!m_runtimeGone) m_runtime->RemoveSubsystem(this);
}

RenderSystem* RenderSystem::Of(Runtime& runtime) {
    return runtime.GetSubsystem<RenderSystem>();
}

void RenderSystem::OnShutdown(Runtime&) {
    m_runtimeGone = true;
}

void RenderSystem::SetScreenSize(int width, int height) {
    m_screen = {std::max(width, 1), std::max(height, 1)};
}

void RenderSystem::Add(Renderer* r) {
    if (r->m_slot >= 0) return;
    r->m_slot = static_cast<int32_t>(m_renderers.size());
    r->m_sequence = m_nextSequence++;
    m_renderers.push_back(r);
}

void RenderSystem::Remove(Renderer* r) {
    if (r->m_slot < 0 || static_cast<size_t>(r->m_slot) >= m_renderers.size() || m_renderers[r->m_slot] != r)
        return;
    Renderer* last = m_renderers.back();
    m_renderers[r->m_slot] = last;
    last->m_slot = r->m_slot;
    m_renderers.pop_back();
    r->m_slot = -1;
}

void RenderSystem::Add(Camera* c) {
    if (std::find(m_cameras.begin(), m_cameras.end(), c) == m_cameras.end()) m_cameras.push_back(c);
    SortCameras();
}

void RenderSystem::SortCameras() {
    // Depth order, ties by the order cameras were enabled in. A handful of cameras: insertion
    // sort, which keeps ties and allocates nothing (stable_sort would, every frame).
    for (size_t i = 1; i < m_cameras.size(); ++i)
        for (size_t j = i; j > 0 && m_cameras[j]->depth < m_cameras[j - 1]->depth; --j)
            std::swap(m_cameras[j], m_cameras[j - 1]);
}

void RenderSystem::Remove(Camera* c) {
    m_cameras.erase(std::remove(m_cameras.begin(), m_cameras.end(), c), m_cameras.end());
}

void RenderSystem::AddOverlay(RenderOverlay* overlay) {
    if (std::find(m_overlays.begin(), m_overlays.end(), overlay) == m_overlays.end())
        m_overlays.push_back(overlay);
}

void RenderSystem::RemoveOverlay(RenderOverlay* overlay) {
    m_overlays.erase(std::remove(m_overlays.begin(), m_overlays.end(), overlay), m_overlays.end());
}

void RenderSystem::OnDraw(Runtime&) {
    if (m_drawing) BuildDrawList();
}

void RenderSystem::BuildDrawList() {
    m_list.Begin(m_screen.x, m_screen.y, clearColor);
    m_drawnLastFrame = 0;
    SortCameras(); // a camera's depth may have changed since it was enabled
    for (Camera* cam : m_cameras)
        if (!cam->drawnByView) DrawCamera(*cam);
    for (RenderOverlay* overlay : m_overlays)
        overlay->DrawOverlay(m_list);
}

void RenderSystem::DrawCamera(const Camera& camera) {
    const RectI view = camera.PixelRect();
    if (view.w <= 0 || view.h <= 0) return;
    // Draw-list pixels run from the top; the viewport is given from the bottom.
    const RectI clip{view.x, m_screen.y - view.y - view.h, view.w, view.h};
    m_list.AddClip(clip);
    if (camera.clearFlags == CameraClear::SolidColor) m_list.AddFill(clip, camera.backgroundColor);

    const glm::vec3 camPos = camera.GetTransform().Position();
    const glm::vec2 half = camera.HalfExtents();
    // A rotated camera sees a rotated box: cull against the circle around it.
    const float reach = std::abs(camera.GetTransform().EulerZ()) > 1e-3f ? glm::length(half) : 0.0f;
    const glm::vec2 viewMin = reach > 0 ? glm::vec2(camPos) - glm::vec2(reach) : glm::vec2(camPos) - half;
    const glm::vec2 viewMax = reach > 0 ? glm::vec2(camPos) + glm::vec2(reach) : glm::vec2(camPos) + half;

    m_visible.clear();
    for (Renderer* r : m_renderers) {
        const SceneObject* obj = r->GetSceneObject();
        const int layer = obj->Layer();
        if (layer < 0 || layer > 31 || !(camera.cullingMask & (1u << layer))) continue;
        const Transform& t = obj->GetTransform();
        const glm::mat4 m = t.LocalToWorld();
        const Affine2D localToWorld = Affine2D::FromMat4(m);
        glm::vec2 bmin, bmax;
        if (r->WorldBounds(localToWorld, bmin, bmax) &&
            (bmax.x < viewMin.x || bmin.x > viewMax.x || bmax.y < viewMin.y || bmin.y > viewMax.y))
            continue;
        m_visible.push_back(
            {r->SortingLayerValue(), r->sortingOrder, m[3][2], r->m_sequence, r, localToWorld});
    }
    std::sort(m_visible.begin(), m_visible.end(), [](const Visible& a, const Visible& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        if (a.z != b.z) return a.z > b.z; // farther from the camera first
        return a.sequence < b.sequence;
    });
    RenderContext ctx{m_list, camera.WorldToDrawPixels(), camera};
    for (const Visible& v : m_visible)
        v.renderer->Draw(ctx, v.localToWorld);
    m_drawnLastFrame += m_visible.size();
    m_list.AddClip({});
}

} // namespace Engine
