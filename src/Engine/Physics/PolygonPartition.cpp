/*
 * Cuts a polygon into convex pieces of at most eight corners, wound counter-clockwise. The corners
 * are cleaned first; a small convex outline then stays whole and anything else is clipped into
 * triangles. Pieces are appended to one flat vertex list with their corner counts alongside, so
 * both must be read in step. After a false return the lists may already hold some triangles, which
 * the caller must ignore.
 */
#include "Engine/Physics/PolygonPartition.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {
constexpr float kEpsilon = 1e-7f;

float Cross(const glm::vec2& a, const glm::vec2& b) {
    return a.x * b.y - a.y * b.x;
}

// Twice the signed area of the turn a→b→c: positive when it turns left.
float Turn(const glm::vec2& a, const glm::vec2& b, const glm::vec2& c) {
    return Cross(b - a, c - b);
}

// Needs a, b, c counter-clockwise: the point must lie left of all three edges, or within the
// tolerance of them.
bool InsideOrOnTriangle(const glm::vec2& p, const glm::vec2& a, const glm::vec2& b, const glm::vec2& c) {
    return Cross(b - a, p - a) >= -kEpsilon && Cross(c - b, p - b) >= -kEpsilon &&
           Cross(a - c, p - c) >= -kEpsilon;
}

// Drops repeated points and points on a straight run; the result winds counter-clockwise.
std::vector<glm::vec2> Clean(const std::vector<glm::vec2>& in) {
    std::vector<glm::vec2> pts;
    for (const glm::vec2& p : in) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return {};
        if (pts.empty() || glm::distance(pts.back(), p) > 1e-5f) pts.push_back(p);
    }
    // The outline closes on itself, so a last corner repeating the first goes too.
    while (pts.size() > 1 && glm::distance(pts.front(), pts.back()) <= 1e-5f)
        pts.pop_back();
    bool removed = true;
    // Each removal gives its neighbours a new turn, so passes repeat until one removes nothing.
    while (removed && pts.size() >= 3) {
        removed = false;
        for (size_t i = 0; i < pts.size() && pts.size() >= 3; ++i) {
            const glm::vec2& a = pts[(i + pts.size() - 1) % pts.size()];
            const glm::vec2& c = pts[(i + 1) % pts.size()];
            const glm::vec2& b = pts[i];
            // Turn is both edge lengths times the sine of the angle, so this limit is on the
            // angle, whatever the size. Spikes that fold straight back also go.
            if (std::fabs(Turn(a, b, c)) <= 1e-6f * glm::distance(a, b) * glm::distance(b, c)) {
                pts.erase(pts.begin() + static_cast<std::ptrdiff_t>(i));
                removed = true;
            }
        }
    }
    // The sum is twice the signed area: a counter-clockwise unit square gives 2.
    float area = 0.0f;
    for (size_t i = 0; i < pts.size(); ++i)
        area += Cross(pts[i], pts[(i + 1) % pts.size()]);
    if (pts.size() < 3 || std::fabs(area) < 1e-6f) return {};
    if (area < 0.0f) std::reverse(pts.begin(), pts.end());
    return pts;
}

// Every turn is a left turn and they add up to one full turn (a star also turns left throughout).
bool IsConvex(const std::vector<glm::vec2>& pts) {
    const size_t n = pts.size();
    float turning = 0.0f;
    for (size_t i = 0; i < n; ++i) {
        const glm::vec2 e0 = pts[i] - pts[(i + n - 1) % n];
        const glm::vec2 e1 = pts[(i + 1) % n] - pts[i];
        if (Cross(e0, e1) <= 0.0f) return false;
        turning += std::atan2(Cross(e0, e1), glm::dot(e0, e1));
    }
    // A five-pointed star turns 144 degrees five times, 720 in all, and is refused here.
    return std::fabs(turning - 6.2831853f) < 1e-3f;
}
} // namespace

bool PolygonPartition::Split(const std::vector<glm::vec2>& polygon, std::vector<glm::vec2>& vertices,
                             std::vector<int>& sizes) {
    std::vector<glm::vec2> pts = Clean(polygon);
    if (pts.empty()) return false;
    // Eight is Box2D's default corner limit for a polygon; a convex nonagon becomes seven
    // triangles instead.
    if (pts.size() <= 8 && IsConvex(pts)) {
        vertices.insert(vertices.end(), pts.begin(), pts.end());
        sizes.push_back(static_cast<int>(pts.size()));
        return true;
    }
    // Ear clipping: cut off a convex corner whose triangle holds no other point, until three are left.
    std::vector<size_t> ring(pts.size());
    for (size_t i = 0; i < ring.size(); ++i)
        ring[i] = i;
    while (ring.size() > 3) {
        bool cut = false;
        for (size_t i = 0; i < ring.size() && !cut; ++i) {
            const size_t ia = ring[(i + ring.size() - 1) % ring.size()], ib = ring[i],
                         ic = ring[(i + 1) % ring.size()];
            const glm::vec2 &a = pts[ia], &b = pts[ib], &c = pts[ic];
            if (Turn(a, b, c) <= kEpsilon) continue;
            bool blocked = false;
            for (size_t j : ring)
                if (j != ia && j != ib && j != ic && InsideOrOnTriangle(pts[j], a, b, c)) {
                    blocked = true;
                    break;
                }
            if (blocked) continue;
            vertices.insert(vertices.end(), {a, b, c});
            sizes.push_back(3);
            // Dropping the tip makes a–c an edge of the remaining ring; `pts` stays whole, so the
            // indices hold.
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
            cut = true;
        }
        if (!cut) return false; // edges cross: no ear is left
    }
    if (Turn(pts[ring[0]], pts[ring[1]], pts[ring[2]]) <= kEpsilon) return false;
    vertices.insert(vertices.end(), {pts[ring[0]], pts[ring[1]], pts[ring[2]]});
    sizes.push_back(3);
    return true;
}

} // namespace Engine
