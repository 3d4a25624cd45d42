#pragma once
#include <glm/glm.hpp>

namespace Engine {

/// The size of the drawing surface in pixels: the window, the offscreen picture, or for headless
/// runs the size set on the render system (720 × 1280 unless changed).
class Screen {
public:
    static constexpr int kDefaultWidth = 720;
    static constexpr int kDefaultHeight = 1280;
    static glm::ivec2 Size();
    static int Width() { return Size().x; }
    static int Height() { return Size().y; }
};

} // namespace Engine
