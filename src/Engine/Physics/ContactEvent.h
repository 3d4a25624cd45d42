#pragma once
#include "Engine/Physics/Collision2D.h"

#include <array>
#include <cstdint>
#include <glm/glm.hpp>

namespace Engine {

/// A queued contact or trigger report between colliders A (the lower slot) and B.
struct ContactEvent {
    enum class Kind : uint8_t { Cancelled, Begin, Stay, End };
    Kind kind = Kind::Cancelled;
    bool trigger = false;
    uint8_t pointCount = 0;
    uint32_t slotA = 0, genA = 0, slotB = 0, genB = 0;
    // Only the first pointCount entries are set.
    std::array<glm::vec2, Collision2D::kMaxContacts> points;
    std::array<glm::vec2, Collision2D::kMaxContacts> normals; ///< from A towards B
    std::array<float, Collision2D::kMaxContacts> separations;
};

} // namespace Engine
