#pragma once
#include "Engine/Core/Object.h"
#include "Engine/Core/PointerEventData.h"
#include "Engine/Core/Subsystem.h"
#include "Engine/Input/InputSystem.h"
#include "Engine/Render/RenderOverlay.h"

#include <array>
#include <glm/glm.hpp>
#include <vector>

namespace Engine {
class Runtime;
class RenderSystem;
class SceneObject;
} // namespace Engine

namespace Engine::UI {

class Canvas;
class Graphic;

/// Lays out, draws and hit-tests every canvas. Each frame, after input: the screen's touches
/// (the mouse is touch 0) are hit-tested against the graphics that take hits, topmost by drawing
/// order first, and the hit object gets OnPointerDown. Each event goes to every component of the
/// object, then up to its parent, and so on, until a component sets `used`. Up, click (a release
/// over what took the press, without a drag) and the drag events go to the object first pressed;
/// a drag begins once the pointer is `dragThreshold` pixels from where it went down.
/// Adds itself to the runtime (and as an overlay of the render system) and removes itself when
/// destroyed, before or after the runtime.
class UISystem : public Subsystem, public RenderOverlay {
public:
    /// Tag of the scene object under which windows and panels live.
    static constexpr const char* kRootTag = "UIRoot";

    explicit UISystem(Runtime& runtime);
    ~UISystem() override;
    UISystem(const UISystem&) = delete;
    UISystem& operator=(const UISystem&) = delete;

    static UISystem* Of(Runtime& runtime);
    /// The active object tagged "UIRoot", or null.
    static SceneObject* FindRoot(Runtime& runtime);

    float dragThreshold = 10.0f; ///< screen pixels

    /// The topmost graphic that takes hits at a screen point (pixels, origin bottom-left), or null.
    Graphic* Raycast(glm::vec2 screen);
    /// Whether the pointer went down on UI and is still held.
    bool IsPointerOverUI(int pointerId) const;
    /// Lays out every canvas now (done each frame before hit testing and drawing).
    void UpdateLayout();
    /// Graphics in drawing order, as of the last layout.
    void DrawOrder(std::vector<Graphic*>& out);

    void OnInput(Runtime& runtime) override;
    void OnShutdown(Runtime& runtime) override;
    void DrawOverlay(DrawList& list) override;

private:
    friend class Canvas;
    void Add(Canvas* c);
    void Remove(Canvas* c);
    void Rebuild();
    void Collect(SceneObject* obj, int layer, bool raycastable);
    void LayoutTree(SceneObject* obj);
    void HandleTouch(const Touch& touch);
    void ConnectOverlay();
    glm::ivec2 ScreenSize() const;

    struct Layer {
        int order;
        uint32_t sequence;
    };
    struct Item {
        Graphic* graphic;
        int layer;
        uint32_t sequence; ///< place in scene order
        bool raycastable;
    };
    struct PointerState {
        bool active = false;
        int pointerId = 0;
        Ref<SceneObject> pressed;  ///< the object hit at the press
        Ref<SceneObject> consumer; ///< the object that took the press
        bool dragging = false;
        bool eligibleForClick = false;
        PointerEventData data;
    };

    Runtime* m_runtime;
    bool m_runtimeGone = false;
    RenderSystem* m_overlayOf = nullptr;
    std::vector<Canvas*> m_canvases;
    std::vector<Layer> m_layers;
    std::vector<Item> m_items;
    bool m_dirty = true;
    std::array<PointerState, InputSystem::kMaxTouches> m_pointers{};
};

} // namespace Engine::UI
