#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

namespace Engine {

/// Which of the 32 layers report contacts with which. Symmetric; every pair collides by default.
class LayerCollisionMatrix {
public:
    LayerCollisionMatrix() { m_masks.fill(0xFFFFFFFFu); }

    /// Layers outside 0-31 never collide.
    bool Collides(int layerA, int layerB) const {
        if (!Valid(layerA) || !Valid(layerB)) return false;
        return (m_masks[static_cast<size_t>(layerA)] >> layerB) & 1u;
    }
    void Set(int layerA, int layerB, bool collide);
    /// The layers that `layer` collides with, as a bit mask.
    uint32_t MaskOf(int layer) const { return Valid(layer) ? m_masks[static_cast<size_t>(layer)] : 0u; }
    bool operator==(const LayerCollisionMatrix&) const = default;

private:
    static bool Valid(int layer) { return layer >= 0 && layer < 32; }
    std::array<uint32_t, 32> m_masks;
};

} // namespace Engine
