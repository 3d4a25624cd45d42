#pragma once
#include "Engine/Render/Texture.h"
#include "Engine/Render/VectorShape.h"

#include <string>
#include <vector>

namespace Engine {

/// Paints vector shapes into a texture, in order, with 4×4 supersampling for smooth edges.
/// Runs once when a vector sprite loads, never per frame.
class VectorRasterizer {
public:
    /// Largest drawing side accepted, pixels.
    static constexpr int kMaxSide = 2048;
    static constexpr size_t kMaxShapes = 1024;
    static constexpr size_t kMaxPoints = 4096;

    /// Returns false with `error` set when a shape is unknown or a limit is exceeded.
    static bool Paint(const std::vector<VectorShape>& shapes, Texture& target, std::string& error);
};

} // namespace Engine
