/*
 * Paints vector shapes into a texture by testing sample points against distance functions. Paint
 * first checks the limits and turns each visible shape into a prepared entry with its bounds and
 * stroke colour. It then takes 16 samples per pixel, lays the shapes over one another in list
 * order at each sample, and averages the results. Coordinates are target pixels, with y growing
 * downwards. No pixel is written until every shape has passed, so a failure leaves the target as
 * it was.
 */
#include "Engine/Render/VectorRasterizer.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

enum class Kind { Rect, Circle, Ellipse, Polygon, Line };

// Points into the caller's shape list, so an entry is valid only while that list is unchanged.
struct Prepared {
    Kind kind;
    const VectorShape* src;
    float minX, minY, maxX, maxY; // bounds including half the stroke
    bool filled, stroked;
    Color strokeColor;
};

float SegmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    glm::vec2 ab = b - a;
    float len2 = glm::dot(ab, ab);
    // Clamping keeps the nearest point on the segment: from (0, 0) to (10, 0), the point (13, 4)
    // gives t = 1 and distance 5. This rounds the ends and joins of strokes. A zero-length segment
    // is treated as a point.
    float t = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (a + ab * t));
}

// Signed distance to the outline: negative inside.
float SignedDistance(const Prepared& s, glm::vec2 p) {
    const VectorShape& v = *s.src;
    switch (s.kind) {
    case Kind::Rect: {
        glm::vec2 half(v.w * 0.5f, v.h * 0.5f);
        // The radius cannot exceed half the shorter side: 8 on a 20 by 10 rectangle becomes 5.
        float rad = std::clamp(v.radius, 0.0f, std::min(half.x, half.y));
        glm::vec2 q = glm::abs(p - glm::vec2(v.x, v.y) - half) - (half - glm::vec2(rad));
        // The first term measures outside the corner-inset box, the second inside it. At the
        // centre of a 20 by 10 rectangle with radius 2, q is (-8, -3), giving 0 - 3 - 2 = -5, the
        // distance to the nearest long edge.
        return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - rad;
    }
    case Kind::Circle:
        return glm::length(p - glm::vec2(v.cx, v.cy)) - v.r;
    case Kind::Ellipse: {
        glm::vec2 d = (p - glm::vec2(v.cx, v.cy)) / glm::vec2(std::max(v.rx, 1e-3f), std::max(v.ry, 1e-3f));
        // An approximate distance: the unit-circle value scaled by the shorter radius. Fills need
        // just the sign; stroke width is true at the ends of the short axis.
        return (glm::length(d) - 1.0f) * std::min(v.rx, v.ry);
    }
    case Kind::Polygon: {
        const auto& pts = v.points;
        float best = 1e30f;
        bool inside = false;
        // Starting j at the last point includes the closing edge.
        for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            best = std::min(best, SegmentDistance(p, pts[j], pts[i]));
            // Even-odd rule: each edge crossed to the right of p flips the state, so doubly
            // covered areas count as outside. The uneven comparison counts a shared vertex once
            // and rules out a zero divisor.
            if ((pts[i].y > p.y) != (pts[j].y > p.y) &&
                p.x < (pts[j].x - pts[i].x) * (p.y - pts[i].y) / (pts[j].y - pts[i].y) + pts[i].x)
                inside = !inside;
        }
        return inside ? -best : best;
    }
    case Kind::Line: {
        float best = 1e30f;
        for (size_t i = 1; i < v.points.size(); ++i)
            best = std::min(best, SegmentDistance(p, v.points[i - 1], v.points[i]));
        return best;
    }
    }
    return 1e30f;
}

// The accumulator is premultiplied while c is straight. White at alpha 0.5 over opaque red (1, 0,
// 0, 1) gives (1, 0.5, 0.5, 1).
void Over(float dst[4], const Color& c, float coverage) {
    // Premultiplied "source over".
    const float a = c.a * coverage;
    dst[0] = c.r * a + dst[0] * (1 - a);
    dst[1] = c.g * a + dst[1] * (1 - a);
    dst[2] = c.b * a + dst[2] * (1 - a);
    dst[3] = a + dst[3] * (1 - a);
}

} // namespace

bool VectorRasterizer::Paint(const std::vector<VectorShape>& shapes, Texture& target, std::string& error) {
    if (target.Width() > kMaxSide || target.Height() > kMaxSide) {
        error = "drawing larger than " + std::to_string(kMaxSide) + " pixels";
        return false;
    }
    if (shapes.size() > kMaxShapes) {
        error = "more than " + std::to_string(kMaxShapes) + " shapes";
        return false;
    }
    std::vector<Prepared> prepared;
    prepared.reserve(shapes.size());
    for (size_t i = 0; i < shapes.size(); ++i) {
        const VectorShape& v = shapes[i];
        Prepared p{};
        p.src = &v;
        const std::string where = "shape " + std::to_string(i) + ": ";
        if (v.points.size() > kMaxPoints) {
            error = where + "more than " + std::to_string(kMaxPoints) + " points";
            return false;
        }
        if (v.shape == "rect") {
            p.kind = Kind::Rect;
            p.minX = v.x, p.minY = v.y, p.maxX = v.x + v.w, p.maxY = v.y + v.h;
        } else if (v.shape == "circle" || v.shape == "ellipse") {
            p.kind = v.shape == "circle" ? Kind::Circle : Kind::Ellipse;
            float rx = p.kind == Kind::Circle ? v.r : v.rx, ry = p.kind == Kind::Circle ? v.r : v.ry;
            p.minX = v.cx - rx, p.minY = v.cy - ry, p.maxX = v.cx + rx, p.maxY = v.cy + ry;
        } else if (v.shape == "polygon" || v.shape == "line") {
            p.kind = v.shape == "polygon" ? Kind::Polygon : Kind::Line;
            if (v.points.size() < (p.kind == Kind::Polygon ? 3u : 2u)) {
                error = where + "too few points";
                return false;
            }
            p.minX = p.minY = 1e30f;
            p.maxX = p.maxY = -1e30f;
            for (auto& pt : v.points) {
                p.minX = std::min(p.minX, pt.x), p.minY = std::min(p.minY, pt.y);
                p.maxX = std::max(p.maxX, pt.x), p.maxY = std::max(p.maxY, pt.y);
            }
        } else {
            error = where + "unknown shape '" + v.shape + "'";
            return false;
        }
        p.filled = p.kind != Kind::Line && v.fill.a > 0.0f;
        // A line with only a fill colour strokes with it.
        p.strokeColor = (p.kind == Kind::Line && v.stroke.a <= 0.0f) ? v.fill : v.stroke;
        p.stroked = v.width > 0.0f && p.strokeColor.a > 0.0f;
        if (p.kind == Kind::Line && !p.stroked) continue;
        // A stroke straddles the outline, so the box grows by half the width plus one pixel: a
        // width of 4 adds 3. Samples outside the box skip the distance test.
        const float grow = p.stroked ? v.width * 0.5f + 1.0f : 1.0f;
        p.minX -= grow, p.minY -= grow, p.maxX += grow, p.maxY += grow;
        if (p.filled || p.stroked) prepared.push_back(p);
    }

    constexpr int kSamples = 4;
    const float step = 1.0f / kSamples;
    for (int py = 0; py < target.Height(); ++py)
        for (int px = 0; px < target.Width(); ++px) {
            float sum[4] = {0, 0, 0, 0};
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    // Samples sit at 0.125, 0.375, 0.625 and 0.875 of the pixel on each axis.
                    // Blending per sample, before averaging, keeps opaque shapes that share an
                    // edge from showing a seam.
                    glm::vec2 p(px + (sx + 0.5f) * step, py + (sy + 0.5f) * step);
                    float acc[4] = {0, 0, 0, 0};
                    for (auto& s : prepared) {
                        if (p.x < s.minX || p.y < s.minY || p.x > s.maxX || p.y > s.maxY) continue;
                        const float d = SignedDistance(s, p);
                        // Fill goes first so that the inner half of the stroke covers it.
                        if (s.filled && d <= 0.0f) Over(acc, s.src->fill, 1.0f);
                        if (s.stroked && std::abs(d) <= s.src->width * 0.5f) Over(acc, s.strokeColor, 1.0f);
                    }
                    for (int k = 0; k < 4; ++k)
                        sum[k] += acc[k];
                }
            const float n = kSamples * kSamples;
            const float a = sum[3] / n;
            Rgba8 out{};
            if (a > 0.0f) {
                auto byte = [](float v) {
                    return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
                };
                // Dividing by alpha returns to the straight colour that Rgba8 holds. With 4 of 16
                // samples opaque red, a is 0.25 and red is 4 / 16 / 0.25 = 1, stored as 255 with
                // alpha 64.
                out = {byte(sum[0] / n / a), byte(sum[1] / n / a), byte(sum[2] / n / a), byte(a)};
            }
            // Uncovered pixels are written too, as transparent black, so earlier contents do not
            // show through.
            target.Set(px, py, out);
        }
    // Set leaves the version alone, so this is what makes the device and the grey copy refresh.
    target.MarkChanged();
    return true;
}

} // namespace Engine
