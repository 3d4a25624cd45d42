/*
 * Keeps the enabled renderers, cameras and overlays, and turns them into one draw list a frame.
 * BuildDrawList walks the cameras by depth; DrawCamera culls and sorts the renderers, and
 * DrawGround may replace a leading run of unchanged ones with a cached picture. The vectors
 * m_visible and m_ground are scratch space shared by every camera drawn, so one camera must be
 * finished before the next begins. All registered objects are held as bare pointers and must be
 * removed before they die.
 */
#include "Engine/Render/RenderSystem.h"

#include "Engine/Core/Runtime.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/RenderOverlay.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Render/Screen.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <glm/gtc/quaternion.hpp>

namespace Engine {

RenderSystem::RenderSystem(Runtime& runtime)
    : m_runtime(&runtime), m_screen(Screen::kDefaultWidth, Screen::kDefaultHeight) {
    runtime.AddSubsystem(this);
    // Adopt whatever the scene already holds (the system may be installed after objects exist).
    std::vector<Renderer*> renderers;
    // Renderers enabled before this system existed found none to join in OnEnable, so they are
    // collected here; disabled ones join when they are enabled.
    runtime.FindObjectsOfType(renderers);
    for (Renderer* r : renderers)
        if (r->IsActiveAndEnabled()) Add(r);
    std::vector<Camera*> cameras;
    runtime.FindObjectsOfType(cameras);
    for (Camera* c : cameras)
        if (c->IsActiveAndEnabled()) Add(c);
}

RenderSystem::~RenderSystem() {
    // Add ignores a renderer whose slot is not negative, so without this reset a later render
    // system could not adopt it.
    for (Renderer* r : m_renderers)
        r->m_slot = -1;
    if (!m_runtimeGone) m_runtime->RemoveSubsystem(this);
}

RenderSystem* RenderSystem::Of(Runtime& runtime) {
    return runtime.GetSubsystem<RenderSystem>();
}

// After this the destructor no longer touches m_runtime, which may be gone by then.
void RenderSystem::OnShutdown(Runtime&) {
    m_runtimeGone = true;
}

// Both sides are held to at least 1: a size of 0 by -5 becomes 1 by 1.
void RenderSystem::SetScreenSize(int width, int height) {
    m_screen = {std::max(width, 1), std::max(height, 1)};
}

// The slot is the renderer's index in m_renderers, or -1 when it is not registered, which makes a
// second Add harmless. Each registration takes a new sequence number, so disabling and enabling a
// renderer moves it behind its equals.
void RenderSystem::Add(Renderer* r) {
    if (r->m_slot >= 0) return;
    r->m_slot = static_cast<int32_t>(m_renderers.size());
    r->m_sequence = m_nextSequence++;
    m_renderers.push_back(r);
}

// Removes in constant time by moving the last renderer into the gap: removing A from A, B, C
// leaves C, B with C's slot now 0. The changed order does not show, because drawing sorts by
// sequence.
void RenderSystem::Remove(Renderer* r) {
    if (r->m_slot < 0 || static_cast<size_t>(r->m_slot) >= m_renderers.size() || m_renderers[r->m_slot] != r)
        return;
    Renderer* last = m_renderers.back();
    m_renderers[r->m_slot] = last;
    last->m_slot = r->m_slot;
    m_renderers.pop_back();
    // Must come last: when r is itself the last renderer, the lines above have just written its
    // old slot back.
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

// Erasing keeps the others in order, which SortCameras relies on for equal depths; swapping in the
// last one would not.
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
    const auto start = std::chrono::steady_clock::now();
    m_list.Begin(m_screen.x, m_screen.y, clearColor);
    m_drawnLastFrame = 0;
    SortCameras(); // a camera's depth may have changed since it was enabled
    // DrawGround tells by this number whether a renderer was also seen in the previous build, so
    // it advances once per build, before any camera.
    ++m_frame;
    bool groundCache = true; // the first camera only: one cache
    for (Camera* cam : m_cameras) {
        if (cam->drawnByView) continue; // drawn in its place among the UI
        DrawCamera(*cam, groundCache);
        groundCache = false;
    }
    // Runs after the camera loop because an overlay may call DrawCameraNow, which refills the
    // shared vectors and adds to m_drawnLastFrame.
    for (RenderOverlay* overlay : m_overlays)
        overlay->DrawOverlay(m_list);
    m_stats.buildSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

namespace {

// Sequence numbers are unique among registered renderers, so no two tie and std::sort, which is
// not stable, still gives the same order each frame.
bool DrawsBefore(int layerA, int orderA, float zA, uint64_t seqA, int layerB, int orderB, float zB,
                 uint64_t seqB) {
    if (layerA != layerB) return layerA < layerB;
    if (orderA != orderB) return orderA < orderB;
    if (zA != zB) return zA > zB; // farther from the camera first
    return seqA < seqB;
}

// The result depends on the order of mixing, so swapping x and y gives another key.
uint64_t Mix(uint64_t h, uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

uint64_t FloatBits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

/// An object's place in the world as Transform::LocalToWorld gives it, for a fraction of the
/// work (no homogeneous row; a crowd's thousands of renderers are placed every frame).
struct Placement {
    glm::mat3 m; ///< rotation and scale
    glm::vec3 t;
};

// Works up the parents recursively, applying each parent's scale and rotation before its position.
// A child at x = 1 under an unrotated parent at x = 10 with scale 2 lands at 2 · 1 + 10 = 12.
Placement WorldPlacement(const Transform& t) {
    glm::mat3 m = glm::mat3_cast(t.localRotation);
    m[0] *= t.localScale.x, m[1] *= t.localScale.y, m[2] *= t.localScale.z;
    Placement p{m, t.localPosition};
    if (const Transform* parent = t.Parent()) {
        const Placement q = WorldPlacement(*parent);
        p = {q.m * p.m, q.m * p.t + q.t};
    }
    return p;
}

} // namespace

void RenderSystem::DrawCamera(const Camera& camera, bool groundCache) {
    const RectI view = camera.PixelRect();
    // Leaves before AddClip, since the rasterizer takes an empty clip to mean the whole target.
    if (view.w <= 0 || view.h <= 0) return;
    // Draw-list pixels run from the top; the viewport is given from the bottom.
    const RectI clip{view.x, m_screen.y - view.y - view.h, view.w, view.h};
    // On a screen 1280 high, a viewport with y = 0 and h = 640 gets clip.y = 640, the lower half.
    m_list.AddClip(clip);
    if (camera.clearFlags == CameraClear::SolidColor) m_list.AddFill(clip, camera.backgroundColor);

    const glm::vec3 camPos = camera.GetTransform().Position();
    const glm::vec2 half = camera.HalfExtents();
    // A rotated camera sees a rotated box: cull against the circle around it.
    const float reach = std::abs(camera.GetTransform().EulerZ()) > 1e-3f ? glm::length(half) : 0.0f;
    // Half extents of (3, 4) give a reach of 5, so the 10 by 10 box holds the view at any angle.
    const glm::vec2 viewMin = reach > 0 ? glm::vec2(camPos) - glm::vec2(reach) : glm::vec2(camPos) - half;
    const glm::vec2 viewMax = reach > 0 ? glm::vec2(camPos) + glm::vec2(reach) : glm::vec2(camPos) + half;

    m_visible.clear();
    m_ground.clear();
    // A turned camera would need the cached ground turned: it draws the ground as it is.
    groundCache = groundCache && reach == 0.0f;
    for (Renderer* r : m_renderers) {
        const SceneObject* obj = r->GetSceneObject();
        const int layer = obj->Layer();
        // The range check comes first because shifting by a negative count or by 32 or more is
        // undefined.
        if (layer < 0 || layer > 31 || !(camera.cullingMask & (1u << layer))) continue;
        const Placement m = WorldPlacement(obj->GetTransform());
        const Affine2D localToWorld{glm::mat2(m.m[0][0], m.m[0][1], m.m[1][0], m.m[1][1]), {m.t.x, m.t.y}};
        const float z = m.t.z;
        // Clears the mark of an earlier camera or frame; left set, the renderer would be skipped
        // below without being in any picture.
        r->m_inGround = false;
        // Collected before culling, so that moving the camera does not change which renderers the
        // picture holds.
        if (groundCache && r->SortingLayerValue() == 0)
            m_ground.push_back({0, r->sortingOrder, z, r->m_sequence, r, localToWorld});
        glm::vec2 bmin, bmax;
        if (r->WorldBounds(localToWorld, bmin, bmax) &&
            (bmax.x < viewMin.x || bmin.x > viewMax.x || bmax.y < viewMin.y || bmin.y > viewMax.y))
            continue;
        m_visible.push_back({r->SortingLayerValue(), r->sortingOrder, z, r->m_sequence, r, localToWorld});
    }
    std::sort(m_visible.begin(), m_visible.end(), [](const Visible& a, const Visible& b) {
        return DrawsBefore(a.layer, a.order, a.z, a.sequence, b.layer, b.order, b.z, b.sequence);
    });
    // Must precede the loop: it puts the picture beneath the rest and sets the m_inGround flags
    // the loop reads. When it returns false, no flag is set and everything is drawn singly.
    if (!m_ground.empty()) DrawGround(camera);
    RenderContext ctx{m_list, camera.WorldToDrawPixels(), camera};
    for (const Visible& v : m_visible) {
        ++m_drawnLastFrame;
        if (!v.renderer->m_inGround) v.renderer->Draw(ctx, v.localToWorld);
    }
    // An empty clip lifts this camera's clip for whatever follows.
    m_list.AddClip({});
}

bool RenderSystem::DrawGround(const Camera& camera) {
    std::sort(m_ground.begin(), m_ground.end(), [](const Visible& a, const Visible& b) {
        return DrawsBefore(a.layer, a.order, a.z, a.sequence, b.layer, b.order, b.z, b.sequence);
    });
    // Each renderer's key with its transform, and how long it has held.
    for (const Visible& v : m_ground) {
        Renderer* r = v.renderer;
        if (r->m_groundFrame == m_frame) continue;
        uint64_t k = r->DrawKey();
        if (k != 0) {
            const float* m = &v.localToWorld.m[0][0];
            for (int i = 0; i < 4; ++i)
                k = Mix(k, FloatBits(m[i]));
            k = Mix(Mix(Mix(k, FloatBits(v.localToWorld.t.x)), FloatBits(v.localToWorld.t.y)),
                    FloatBits(v.z));
        }
        // A changed key or a frame missed starts the count again. First seen in frame 1 the count
        // is 0, in frame 2 it is 1, and in frame 31 it reaches 30 and the renderer may join.
        const bool held = k != 0 && k == r->m_groundKey && r->m_groundFrame + 1 == m_frame;
        r->m_stableFrames = held ? std::min(r->m_stableFrames + 1, kGroundStableFrames) : 0;
        r->m_groundKey = k;
        r->m_groundFrame = m_frame;
    }
    // The cached picture holds the leading renderers that have held long enough.
    size_t lead = 0;
    uint64_t key = 0x5eedull;
    glm::vec2 lo(0.0f), hi(0.0f);
    for (const Visible& v : m_ground) {
        Renderer* r = v.renderer;
        glm::vec2 bmin, bmax;
        // Stops instead of skipping: a later renderer may have to cover this one, and in the
        // picture it would lie beneath it.
        if (r->m_groundKey == 0 || r->m_stableFrames < kGroundStableFrames ||
            !r->WorldBounds(v.localToWorld, bmin, bmax))
            break;
        lo = lead == 0 ? bmin : glm::min(lo, bmin);
        hi = lead == 0 ? bmax : glm::max(hi, bmax);
        key = Mix(Mix(key, r->m_groundKey), r->m_sequence);
        ++lead;
    }
    if (lead == 0) return false;

    const float ppu = camera.PixelsPerUnit();
    const double w = std::ceil((hi.x - lo.x) * ppu), h = std::ceil((hi.y - lo.y) * ppu);
    if (ppu <= 0.0f || w < 1 || h < 1 || w > kGroundMaxSide || h > kGroundMaxSide) return false;
    const Color bg = camera.clearFlags == CameraClear::SolidColor ? camera.backgroundColor : clearColor;
    key = Mix(Mix(Mix(key, FloatBits(ppu)), FloatBits(lo.x)), FloatBits(lo.y));
    // Both sides are at most 4096, so one number holds them without overlap: 300 by 200 gives 300
    // · 65536 + 200.
    key = Mix(Mix(Mix(key, bg.R8()), bg.G8()), Mix(bg.B8(), static_cast<uint64_t>(w) * 65536 + h));
    // The rasterizer treats key 0 as an empty cache.
    if (key == 0) key = 1;

    // With the same key the recorded list stays, and the rasterizer reuses the pixels it holds for
    // that key.
    if (key != m_groundCache.key) {
        m_groundCache.key = key;
        m_groundCache.width = static_cast<int>(w);
        m_groundCache.height = static_cast<int>(h);
        m_groundCache.clear = {bg.R8(), bg.G8(), bg.B8(), 255};
        m_groundCache.list.Begin(m_groundCache.width, m_groundCache.height, bg);
        // World to the picture's pixels: its top-left is the ground's upper-left corner.
        const Affine2D toCache{glm::mat2(ppu, 0, 0, -ppu), glm::vec2(-lo.x * ppu, hi.y * ppu)};
        RenderContext ctx{m_groundCache.list, toCache, camera};
        for (size_t i = 0; i < lead; ++i)
            m_ground[i].renderer->Draw(ctx, m_ground[i].localToWorld);
        ++m_groundRebuilds;
    }
    for (size_t i = 0; i < lead; ++i)
        m_ground[i].renderer->m_inGround = true;
    const Affine2D toScreen = camera.WorldToDrawPixels();
    const float top = static_cast<float>(hi.y), left = static_cast<float>(lo.x);
    // Taken from the rounded-up size, not from hi and lo, so that the quad measures w by h pixels
    // on screen and the rasterizer can copy rows unscaled.
    const float right = left + static_cast<float>(w) / ppu, bottom = top - static_cast<float>(h) / ppu;
    const glm::vec2 corners[4] = {toScreen.Apply({left, top}), toScreen.Apply({right, top}),
                                  toScreen.Apply({right, bottom}), toScreen.Apply({left, bottom})};
    m_list.AddCached(&m_groundCache, corners);
    return true;
}

} // namespace Engine
