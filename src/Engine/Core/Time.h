#pragma once
#include <cstdint>

namespace Engine {

/// The runtime's clocks, refreshed at the start of each frame and each physics step.
struct Time {
    float deltaTime = 0.0f;         ///< scaled frame time, seconds
    float unscaledDeltaTime = 0.0f; ///< frame time before timeScale, seconds
    float fixedDeltaTime = 0.02f;   ///< physics step, seconds (scaled steps of this length)
    float timeScale = 1.0f;
    float maximumDeltaTime = 1.0f / 3.0f; ///< longest frame time fed to the physics steps
    double time = 0.0;                    ///< scaled seconds since start, at the current frame
    double unscaledTime = 0.0;
    double fixedTime = 0.0;
    uint64_t frameCount = 0;
    bool inFixedStep = false;
};

} // namespace Engine
