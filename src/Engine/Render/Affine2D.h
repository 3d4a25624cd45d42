#pragma once
#include <glm/glm.hpp>

namespace Engine {

/// A 2D affine map: p' = m * p + t. Maps local or world points to screen pixels.
struct Affine2D {
    glm::mat2 m{1.0f};
    glm::vec2 t{0.0f};

    glm::vec2 Apply(glm::vec2 p) const { return m * p + t; }
    glm::vec2 ApplyVector(glm::vec2 v) const { return m * v; }
    /// This after `inner`: (this ∘ inner)(p) = this(inner(p)).
    Affine2D operator*(const Affine2D& inner) const { return {m * inner.m, m * inner.t + t}; }
    Affine2D Inverse() const {
        glm::mat2 inv = glm::inverse(m);
        return {inv, -(inv * t)};
    }
    /// The plane part (x, y) of a 3D transform matrix.
    static Affine2D FromMat4(const glm::mat4& w) {
        return {glm::mat2(w[0][0], w[0][1], w[1][0], w[1][1]), {w[3][0], w[3][1]}};
    }
};

} // namespace Engine
