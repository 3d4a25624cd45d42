#pragma once
#include <glm/glm.hpp>

namespace Varkoss {

/// The visible area's size in world units, taken from the main camera (measured from the
/// camera's own centre, so it holds wherever the camera stands) and measured again by Refresh
/// when the screen changes size.
class ScreenSpaceHelper {
public:
    /// Half width and half height of the visible area, world units.
    static glm::vec2 Extends() { return Check().extends; }
    static float TopY() { return Extends().y; }
    static float BottomY() { return -Extends().y; }
    static float LeftX() { return -Extends().x; }
    static float RightX() { return Extends().x; }
    static float ScreenWidth() { return 2.0f * Extends().x; }
    static float ScreenHeight() { return 2.0f * Extends().y; }

    /// Converts screen pixel (0, 0) with the main camera (or the default view without one) and
    /// keeps |x|, |y|. Runs once; later calls keep the first values.
    static void CheckScreenSpace();
    /// Forgets the values so the next use measures again.
    static void Reset();
    /// Measures again now: the window changed size, and with it the visible area.
    static void Refresh();

private:
    struct Values {
        bool checked = false;
        glm::vec2 extends{0.0f};
    };
    static Values& Check();
};

} // namespace Varkoss
