/*
 * Enters and removes renderers in the RenderSystem as they are enabled and disabled, and supplies
 * their layer value and bounds.
 */
#include "Engine/Render/Renderer.h"

#include "Engine/Core/SceneObject.h"
#include "Engine/Render/RenderSystem.h"
#include "Engine/Render/SortingLayers.h"

#include <algorithm>

namespace Engine {

int Renderer::SortingLayerValue() const {
    // The flag is needed for the first call, when an empty layer name would already match the
    // empty cached one.
    if (!m_layerCached || m_cachedLayerName != sortingLayerName) {
        m_cachedLayerName = sortingLayerName;
        m_cachedLayerValue = SortingLayers::Value(sortingLayerName);
        m_layerCached = true;
    }
    return m_cachedLayerValue;
}

void Renderer::OnEnable() {
    if (auto* rs = RenderSystem::Of(GetSceneObject()->GetRuntime())) rs->Add(this);
}

void Renderer::OnDisable() {
    if (auto* rs = RenderSystem::Of(GetSceneObject()->GetRuntime())) rs->Remove(this);
}

void Renderer::RectBounds(const Affine2D& w, glm::vec2 lo, glm::vec2 hi, glm::vec2& min, glm::vec2& max) {
    // All four corners count: turned by 45°, a unit square is about 1.41 wide.
    const glm::vec2 pts[4] = {w.Apply(lo), w.Apply({hi.x, lo.y}), w.Apply(hi), w.Apply({lo.x, hi.y})};
    min = max = pts[0];
    for (int i = 1; i < 4; ++i) {
        min = glm::min(min, pts[i]);
        max = glm::max(max, pts[i]);
    }
}

} // namespace Engine
