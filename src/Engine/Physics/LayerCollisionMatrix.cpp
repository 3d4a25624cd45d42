/*
 * Changes both mirrored bits to keep the matrix symmetric: Set(2, 5, false) clears bit 5 of mask 2
 * and bit 2 of mask 5.
 */
#include "Engine/Physics/LayerCollisionMatrix.h"

namespace Engine {

void LayerCollisionMatrix::Set(int layerA, int layerB, bool collide) {
    if (!Valid(layerA) || !Valid(layerB)) return;
    const uint32_t bitA = 1u << layerA, bitB = 1u << layerB;
    auto& a = m_masks[static_cast<size_t>(layerA)];
    auto& b = m_masks[static_cast<size_t>(layerB)];
    a = collide ? (a | bitB) : (a & ~bitB);
    b = collide ? (b | bitA) : (b & ~bitA);
}

} // namespace Engine
