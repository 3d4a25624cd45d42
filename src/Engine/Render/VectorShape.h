#pragma once
#include "Engine/Math/Color.h"

#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace Engine {

/// One shape of a vector drawing, in the drawing's pixels (x right, y down, origin top-left).
///   {"shape": "rect", "x": 0, "y": 0, "w": 10, "h": 10, "radius": 2, "fill": "#ff0000"}
///   {"shape": "circle", "cx": 8, "cy": 8, "r": 6, "fill": "#00ff00", "stroke": "#000000", "width": 1}
///   {"shape": "ellipse", "cx": 8, "cy": 8, "rx": 6, "ry": 3, "fill": "#0000ff"}
///   {"shape": "polygon", "points": [[0, 0], [10, 0], [5, 8]], "fill": "#ffffff"}
///   {"shape": "line", "points": [[0, 0], [10, 10]], "width": 2, "stroke": "#ffffff"}
/// A shape without a fill colour is only outlined; without a stroke colour only filled.
struct VectorShape {
    std::string shape;
    float x = 0, y = 0, w = 0, h = 0, radius = 0;
    float cx = 0, cy = 0, r = 0, rx = 0, ry = 0;
    std::vector<glm::vec2> points;
    Color fill = Color::Clear();
    Color stroke = Color::Clear();
    float width = 0; ///< stroke width, pixels

    template <class V> void VisitFields(V& v) {
        v("shape", shape);
        v("x", x);
        v("y", y);
        v("w", w);
        v("h", h);
        v("radius", radius);
        v("cx", cx);
        v("cy", cy);
        v("r", r);
        v("rx", rx);
        v("ry", ry);
        v("points", points);
        v("fill", fill);
        v("stroke", stroke);
        v("width", width);
    }
};

} // namespace Engine
