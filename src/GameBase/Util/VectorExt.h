#pragma once
#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>

/// 2D and 3D vector helpers (global, as extensions are).
struct VectorExt {
    static glm::vec2 ToVec2(const glm::vec3& v) { return {v.x, v.y}; }
    static glm::vec3 ToVec3(const glm::vec2& v) { return {v.x, v.y, 0.0f}; }
    static glm::vec2 Clamp(const glm::vec2& v, float xMin, float xMax, float yMin, float yMax) {
        return {std::clamp(v.x, xMin, xMax), std::clamp(v.y, yMin, yMax)};
    }
    /// Symmetric: x within ±|x|, y within ±|y|.
    static glm::vec2 Clamp(const glm::vec2& v, float x, float y) {
        x = std::fabs(x);
        y = std::fabs(y);
        return Clamp(v, -x, x, -y, y);
    }
};
