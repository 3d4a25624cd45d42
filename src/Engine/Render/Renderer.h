#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Render/Affine2D.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <string>

namespace Engine {

class DrawList;
class Camera;

/// Where a renderer draws: the frame's list and the map from world units to screen pixels.
/// Transient: valid during the draw call only.
struct RenderContext {
    DrawList& list;
    Affine2D worldToScreen;
    const Camera& camera;
};

/// Base of everything drawn in the world. Drawn by every camera whose culling mask holds the
/// object's layer, ordered by sorting layer, then sorting order, then depth (farther first),
/// then the order renderers were enabled in.
class Renderer : public Component {
public:
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;

    /// Appends this renderer's drawing. `localToWorld` is the object's transform this frame.
    virtual void Draw(RenderContext& ctx, const Affine2D& localToWorld) = 0;
    /// World-space box around what is drawn; false when unknown (then never culled).
    virtual bool WorldBounds(const Affine2D& localToWorld, glm::vec2& min, glm::vec2& max) const = 0;

    /// What is drawn, apart from the transform: renderers with equal keys draw alike, and a key
    /// changes whenever the drawing does. 0 (the default) for drawings that change by themselves,
    /// which are never kept in a cached picture (see RenderSystem).
    virtual uint64_t DrawKey() const { return 0; }

    int SortingLayerValue() const;

    void OnEnable() override;
    void OnDisable() override;

    template <class V> void VisitFields(V& v) {
        v("sortingLayerName", sortingLayerName);
        v("sortingOrder", sortingOrder);
    }

    /// Helper for subclasses: bounds of a local rectangle under a transform.
    static void RectBounds(const Affine2D& localToWorld, glm::vec2 lo, glm::vec2 hi, glm::vec2& min,
                           glm::vec2& max);

private:
    friend class RenderSystem;
    int32_t m_slot = -1;
    uint64_t m_sequence = 0;
    // The ground cache's view of this renderer: its key with the transform, the frame that key
    // was last seen, how many frames it has held.
    uint64_t m_groundKey = 0;
    uint64_t m_groundFrame = 0;
    uint32_t m_stableFrames = 0;
    bool m_inGround = false;
    mutable std::string m_cachedLayerName;
    mutable int m_cachedLayerValue = 0;
    mutable bool m_layerCached = false;
};

} // namespace Engine
