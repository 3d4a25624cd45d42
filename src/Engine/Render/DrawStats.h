#pragma once
#include <cstdint>

namespace Engine {

/// What the last frame's drawing cost: filled by the render system (building the list) and by
/// the backend that executes it. For benchmarks and the frame counter; never read by the game.
struct DrawStats {
    double buildSeconds = 0.0;  ///< building the draw list (culling, sorting, geometry)
    double submitSeconds = 0.0; ///< executing the list and presenting the frame (not the pacing wait)
    uint32_t sprites = 0;       ///< pictures handed to the device (quads and triangle pieces)
    uint32_t vertices = 0;      ///< vertices handed to the device
    uint32_t drawCalls =
        0; ///< calls into the device's renderer that draw (our rasteriser: runs of one texture)
    uint32_t textureSwitches = 0; ///< draw calls whose texture differs from the call before
};

} // namespace Engine
