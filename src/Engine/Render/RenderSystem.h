#pragma once
#include "Engine/Core/Subsystem.h"
#include "Engine/Math/Color.h"
#include "Engine/Render/Affine2D.h"
#include "Engine/Render/DrawList.h"
#include "Engine/Render/DrawStats.h"

#include <glm/glm.hpp>
#include <vector>

namespace Engine {

class Runtime;
class Renderer;
class Camera;
class RenderOverlay;

/// Builds the frame's draw list: every camera in depth order (its background, then its visible
/// renderers in sorting order), then the overlays (UI).
///
/// The ground: the first camera's renderers on the first sorting layer that have not changed for
/// a while (their DrawKey and transform) and sort before any that has, are drawn once into a
/// picture of their own (a DrawCache, the whole ground at the camera's scale) and then shown by
/// one copy a frame, until one of them changes, a renderer joins them, or the scale does. A
/// map's ground is most of the screen's pixels; drawing it anew each frame was most of the cost. The backend
/// executes the list when it presents. Adds itself to the runtime on construction and removes itself on
/// destruction, so it may be destroyed before or after the runtime.
class RenderSystem : public Subsystem {
public:
    explicit RenderSystem(Runtime& runtime);
    ~RenderSystem() override;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    static RenderSystem* Of(Runtime& runtime);

    void SetScreenSize(int width, int height);
    glm::ivec2 ScreenSize() const { return m_screen; }
    /// Whether OnDraw builds the draw list (headless simulations switch it off to save time).
    void SetDrawing(bool on) { m_drawing = on; }
    bool Drawing() const { return m_drawing; }
    /// Colour of the screen outside every camera's viewport.
    Color clearColor = Color::Black();

    const DrawList& GetDrawList() const { return m_list; }
    /// Builds the list now (OnDraw does this each frame).
    void BuildDrawList();

    const std::vector<Camera*>& Cameras() const { return m_cameras; }
    size_t RendererCount() const { return m_renderers.size(); }
    /// Renderers drawn in the last frame, over every camera, after culling.
    size_t DrawnLastFrame() const { return m_drawnLastFrame; }
    /// The last frame's drawing figures; the backend adds what executing the list cost.
    const DrawStats& Stats() const { return m_stats; }
    DrawStats& Stats() { return m_stats; }

    /// Draws a camera into the frame's list now (a CameraView draws its camera among the UI).
    void DrawCameraNow(const Camera& camera) { DrawCamera(camera, false); }
    void AddOverlay(RenderOverlay* overlay);
    void RemoveOverlay(RenderOverlay* overlay);

    void OnDraw(Runtime& runtime) override;
    void OnShutdown(Runtime& runtime) override;

private:
    friend class Renderer;
    friend class Camera;
    void Add(Renderer* r);
    void Remove(Renderer* r);
    void Add(Camera* c);
    void Remove(Camera* c);
    void DrawCamera(const Camera& camera, bool groundCache);
    /// Moves the leading stable ground renderers of m_ground into the cache (rebuilding it when
    /// they changed) and adds its copy to the list; false when they cannot be cached.
    bool DrawGround(const Camera& camera);
    void SortCameras();

    struct Visible {
        int layer;
        int order;
        float z;
        uint64_t sequence;
        Renderer* renderer;
        Affine2D localToWorld;
    };

    Runtime* m_runtime;
    bool m_runtimeGone = false;
    glm::ivec2 m_screen;
    bool m_drawing = true;
    DrawList m_list;
    std::vector<Renderer*> m_renderers;
    std::vector<Camera*> m_cameras;
    std::vector<RenderOverlay*> m_overlays;
    std::vector<Visible> m_visible;
    std::vector<Visible> m_ground; ///< the caching camera's first-layer renderers, culled or not
    DrawCache m_groundCache;
    uint64_t m_frame = 0;
    uint64_t m_nextSequence = 1;
    size_t m_drawnLastFrame = 0;
    DrawStats m_stats;

public:
    /// Frames a ground renderer must stay unchanged before it joins the cached picture.
    static constexpr uint32_t kGroundStableFrames = 30;
    /// The cached picture's largest side, pixels; a larger ground is drawn as it is.
    static constexpr int kGroundMaxSide = 4096;
    /// Times the ground picture was drawn anew (for tests and benchmarks).
    uint64_t GroundRebuilds() const { return m_groundRebuilds; }

private:
    uint64_t m_groundRebuilds = 0;
};

} // namespace Engine
