#pragma once

namespace Engine {

/// A rectangle of whole pixels: x, y of its first pixel, width and height.
struct RectI {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const RectI&) const = default;
};

/// A rectangle in some unit the user names: lower corner and size.
struct RectF {
    float x = 0, y = 0, w = 0, h = 0;
    bool Contains(float px, float py) const { return px >= x && py >= y && px <= x + w && py <= y + h; }
    bool operator==(const RectF&) const = default;
};

} // namespace Engine
