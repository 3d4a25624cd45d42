/*
 * Turns a list of rotated blocks into a grid of open and shut cells, then answers heading,
 * distance, sight and overlap queries against it. Build must come before SetGoal, because it
 * clears any earlier goal. SetGoal only marks the distances stale; the first DistanceAt or blocked
 * Direction afterwards runs Dijkstra outward from the goal, and Downhill then walks the result
 * back. Sight and push-out tests skip the grid and work on the exact rectangles in each block's
 * own frame.
 */
#include "Engine/Steering/PathField.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Engine::Steering {
namespace {

// Marks a cell no path has reached; DistanceAt compares against it exactly.
constexpr float kFar = std::numeric_limits<float>::max();
constexpr float kDiagonal = 1.41421356f;

// Slab test of the segment a→b (box-local) against the rectangle |x| ≤ h.x, |y| ≤ h.y.
bool SegmentHits(const glm::vec2& a, const glm::vec2& b, const glm::vec2& h) {
    float t0 = 0.0f, t1 = 1.0f;
    const glm::vec2 d = b - a;
    for (int axis = 0; axis < 2; ++axis) {
        // Parallel to this pair of sides the division below would blow up, and the segment is
        // between them for its whole length or not at all.
        if (std::fabs(d[axis]) < 1e-9f) {
            if (std::fabs(a[axis]) > h[axis]) return false;
            continue;
        }
        float e0 = (-h[axis] - a[axis]) / d[axis];
        float e1 = (h[axis] - a[axis]) / d[axis];
        if (e0 > e1) std::swap(e0, e1);
        // The segment is inside both slabs only for t in [t0, t1]. From (-3,0) to (1,0) with h =
        // (1,1), x gives 0.5 to 1 and y leaves that alone, so it hits. A mere touch, t0 == t1,
        // counts as a hit too.
        t0 = std::max(t0, e0);
        t1 = std::min(t1, e1);
        if (t0 > t1) return false;
    }
    return true;
}

} // namespace

void PathField::Build(const glm::vec2& min, const glm::vec2& max, float cellSize, std::vector<Box> boxes,
                      float clearance) {
    Clear();
    const glm::vec2 size = max - min;
    // Returning here leaves the field cleared, so IsBuilt stays false and Direction falls back to
    // the straight line.
    if (!(size.x > 0.0f) || !(size.y > 0.0f) || !std::isfinite(size.x) || !std::isfinite(size.y)) return;
    m_min = min;
    m_max = max;
    m_cell = std::isfinite(cellSize) && cellSize > 0.0f ? cellSize : 1.0f;
    // A huge area gets coarser cells rather than a huge grid.
    while (std::ceil(size.x / m_cell) * std::ceil(size.y / m_cell) > static_cast<float>(MAX_CELLS))
        m_cell *= 1.5f;
    // For a 1000 by 1000 area asked for cells of 1, the loop stops at 5.0625, which gives 198 by
    // 198 = 39204 cells.
    m_columns = std::max(1, static_cast<int>(std::ceil(size.x / m_cell)));
    m_rows = std::max(1, static_cast<int>(std::ceil(size.y / m_cell)));
    m_clearance = std::isfinite(clearance) ? std::max(clearance, 0.0f) : 0.0f;
    m_boxes = std::move(boxes);
    m_placed.clear();
    for (const Box& b : m_boxes) {
        const float a = glm::radians(b.angleDeg);
        const float ca = std::cos(a), sa = std::sin(a);
        // Half size of the upright bounds of the turned block: half extents (3,1) at 90° reach
        // (1,3).
        const glm::vec2 reach(std::fabs(ca) * b.halfExtents.x + std::fabs(sa) * b.halfExtents.y,
                              std::fabs(sa) * b.halfExtents.x + std::fabs(ca) * b.halfExtents.y);
        m_placed.push_back(Placed{b.center, b.halfExtents, ca, sa, reach});
    }
    const size_t cells = static_cast<size_t>(m_columns) * static_cast<size_t>(m_rows);
    m_shut.assign(cells, 0);
    m_distance.assign(cells, kFar);
    for (int cell = 0; cell < static_cast<int>(cells); ++cell) {
        // Only the cell's centre is tested, against sides moved out by the clearance.
        const glm::vec2 c = CentreOf(cell);
        for (const Placed& b : m_placed)
            if (const glm::vec2 q = b.ToLocal(c); std::fabs(q.x) <= b.halfExtents.x + m_clearance &&
                                                  std::fabs(q.y) <= b.halfExtents.y + m_clearance) {
                m_shut[static_cast<size_t>(cell)] = 1;
                break;
            }
    }
    m_heap.reserve(cells);
}

// Zero columns is what makes IsBuilt false. The goal goes as well, since its cell index means
// nothing in another grid.
void PathField::Clear() {
    m_columns = m_rows = 0;
    m_boxes.clear();
    m_placed.clear();
    m_shut.clear();
    m_distance.clear();
    m_goalCell = -1;
    m_wantedCell = -1;
    m_stale.dirty = false;
    m_hasGoal = false;
    m_recomputes = 0;
}

bool PathField::Contains(const glm::vec2& p) const {
    return IsBuilt() && p.x >= m_min.x && p.x <= m_max.x && p.y >= m_min.y && p.y <= m_max.y;
}

int PathField::CellOf(const glm::vec2& p) const {
    if (!IsBuilt() || !std::isfinite(p.x) || !std::isfinite(p.y)) return -1;
    // Clamping gives a point on the far edge, or just past an edge, the border cell. With cells of
    // 0.5, 10 columns and m_min at zero, (1.3, 0.6) is column 2, row 1, cell 12.
    const int x = std::clamp(static_cast<int>(std::floor((p.x - m_min.x) / m_cell)), 0, m_columns - 1);
    const int y = std::clamp(static_cast<int>(std::floor((p.y - m_min.y) / m_cell)), 0, m_rows - 1);
    return y * m_columns + x;
}

glm::vec2 PathField::CentreOf(int cell) const {
    const int x = cell % m_columns, y = cell / m_columns;
    return m_min +
           glm::vec2((static_cast<float>(x) + 0.5f) * m_cell, (static_cast<float>(y) + 0.5f) * m_cell);
}

void PathField::SetGoal(const glm::vec2& goal) {
    const int cell = CellOf(goal);
    if (cell < 0) return;
    m_goal = goal;
    m_hasGoal = true;
    m_wantedCell = cell;
    // Both axes must stay within the slack: from column 10 a goal in column 11 keeps the old
    // distances, one in column 12 makes them stale.
    if (m_goalCell >= 0 && std::abs(cell % m_columns - m_goalCell % m_columns) < GOAL_SLACK &&
        std::abs(cell / m_columns - m_goalCell / m_columns) < GOAL_SLACK)
        return;
    m_stale.dirty = true;
}

void PathField::Fresh() const {
    // Steering asks from several threads at once: the first to find the distances stale
    // computes them, the others wait for it.
    if (!m_stale.dirty.load(std::memory_order_acquire)) return;
    std::lock_guard<std::mutex> lock(m_stale.lock);
    // Checked again under the lock, so a thread that waited here does not repeat the work just
    // finished.
    if (m_stale.dirty.load(std::memory_order_relaxed)) Recompute();
}

// Runs with the lock held by Fresh. The wanted cell is valid here because SetGoal sets the flag
// only after finding one.
void PathField::Recompute() const {
    m_goalCell = m_wantedCell;
    ++m_recomputes;
    std::fill(m_distance.begin(), m_distance.end(), kFar);
    m_heap.clear();
    auto push = [&](int cell, float d) {
        if (d >= m_distance[static_cast<size_t>(cell)]) return;
        m_distance[static_cast<size_t>(cell)] = d;
        // Standard heaps keep the largest entry in front, so distances go in negated to bring out
        // the nearest cell first.
        m_heap.emplace_back(-d, cell);
        std::push_heap(m_heap.begin(), m_heap.end());
    };
    push(m_goalCell, 0.0f);
    if (m_shut[static_cast<size_t>(m_goalCell)]) {
        // The goal hugs a block: the open cells close by lead to it.
        const int gx = m_goalCell % m_columns, gy = m_goalCell / m_columns;
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx) {
                const int x = gx + dx, y = gy + dy;
                if (x < 0 || y < 0 || x >= m_columns || y >= m_rows) continue;
                const int cell = y * m_columns + x;
                // These seeds start at their straight distance from the goal point itself, in
                // cells, to match the step costs.
                if (!m_shut[static_cast<size_t>(cell)])
                    push(cell, glm::distance(CentreOf(cell), m_goal) / m_cell);
            }
    }
    while (!m_heap.empty()) {
        std::pop_heap(m_heap.begin(), m_heap.end());
        const auto [negD, cell] = m_heap.back();
        m_heap.pop_back();
        const float d = -negD;
        // A cell is pushed again whenever a shorter way turns up, so longer leftovers are dropped
        // here.
        if (d > m_distance[static_cast<size_t>(cell)]) continue;
        ForEachStep(cell, [&](int next, float step) { push(next, d + step); });
    }
    // Must come last: the release pairs with the acquire in Fresh, so a thread that skips the lock
    // sees finished distances.
    m_stale.dirty.store(false, std::memory_order_release);
}

// Only the neighbours have to be open, not the cell itself, so an agent standing in a shut cell
// can still be led out.
template <class Visit> void PathField::ForEachStep(int cell, Visit&& visit) const {
    const int x = cell % m_columns, y = cell / m_columns;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            if (!dx && !dy) continue;
            const int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= m_columns || ny >= m_rows) continue;
            const int next = ny * m_columns + nx;
            if (m_shut[static_cast<size_t>(next)]) continue;
            // Going from (4,4) to (5,5) needs both (5,4) and (4,5) open.
            if (dx && dy &&
                (m_shut[static_cast<size_t>(y * m_columns + nx)] ||
                 m_shut[static_cast<size_t>(ny * m_columns + x)]))
                continue; // no cutting a block's corner
            visit(next, dx && dy ? kDiagonal : 1.0f);
        }
}

int PathField::Downhill(int cell) const {
    float best = m_distance[static_cast<size_t>(cell)];
    int found = -1;
    ForEachStep(cell, [&](int next, float) {
        const float d = m_distance[static_cast<size_t>(next)];
        // Strictly less, so repeated calls keep descending and cannot circle. An unreached cell
        // starts at kFar, so any reached neighbour beats it.
        if (d < best) {
            best = d;
            found = next;
        }
    });
    return found;
}

float PathField::DistanceAt(const glm::vec2& position) const {
    const int cell = CellOf(position);
    if (cell < 0 || !m_hasGoal) return -1.0f;
    Fresh();
    const float d = m_distance[static_cast<size_t>(cell)];
    // One straight and one diagonal step are 2.414 cells, or about 1.207 units with cells of 0.5.
    return d == kFar ? -1.0f : d * m_cell;
}

bool PathField::IsClear(const glm::vec2& a, const glm::vec2& b, float grow) const {
    const glm::vec2 lo = glm::min(a, b), hi = glm::max(a, b);
    for (const Placed& box : m_placed) {
        const glm::vec2 r = box.reach + glm::vec2(grow);
        if (hi.x < box.center.x - r.x || lo.x > box.center.x + r.x || hi.y < box.center.y - r.y ||
            lo.y > box.center.y + r.y)
            continue;
        if (SegmentHits(box.ToLocal(a), box.ToLocal(b), box.halfExtents + glm::vec2(grow))) return false;
    }
    return true;
}

glm::vec2 PathField::Direction(const glm::vec2& position, const glm::vec2& target) const {
    const glm::vec2 straight = target - position;
    const float len = std::sqrt(glm::dot(straight, straight));
    const glm::vec2 direct = len > 1e-6f ? straight / len : glm::vec2(0.0f);
    if (!IsBuilt() || !m_hasGoal || !Contains(position) || IsClear(position, target, m_clearance))
        return direct;
    const int start = CellOf(position);
    if (start < 0) return direct;
    Fresh();
    int cur = start, aim = -1;
    for (int k = 0; k < LOOK_AHEAD; ++k) {
        const int next = Downhill(cur);
        if (next < 0) break;
        cur = next;
        // The first step is taken without a sight test, so an agent with a way down gets an aim
        // even when it cannot see that cell's centre.
        if (aim >= 0 && !IsClear(position, CentreOf(cur), 0.0f)) break;
        aim = cur;
    }
    if (aim < 0) return direct; // at the goal, or cut off from it
    const glm::vec2 way = CentreOf(aim) - position;
    const float wayLen = std::sqrt(glm::dot(way, way));
    return wayLen > 1e-6f ? way / wayLen : direct;
}

glm::vec2 PathField::PushOut(const glm::vec2& position, float radius) const {
    if (!IsBuilt() || !Contains(position)) return position;
    const float r = std::isfinite(radius) ? std::max(radius, 0.0f) : 0.0f;
    glm::vec2 p = position;
    // Twice round: a push out of one block may land in its neighbour.
    for (int pass = 0; pass < 2; ++pass) {
        for (const Placed& b : m_placed) {
            if (!b.Near(p, r)) continue;
            glm::vec2 q = b.ToLocal(p);
            const glm::vec2& h = b.halfExtents;
            // Nearest point of the rectangle to the circle's centre; it equals q when the centre
            // is inside.
            const glm::vec2 k = glm::clamp(q, -h, h);
            const glm::vec2 d = q - k;
            const float distSq = glm::dot(d, d);
            // Needed for a zero radius, where the distance test alone would skip a centre inside
            // the block.
            const bool inside = std::fabs(q.x) < h.x && std::fabs(q.y) < h.y;
            if (!inside && distSq >= r * r) continue;
            if (distSq > 1e-12f) {
                // Sets the centre exactly r from the nearest point: with h = (2,1) and r = 0.5,
                // (2.3,0) moves to (2.5,0).
                q = k + d * (r / std::sqrt(distSq));
            } else if (h.x - std::fabs(q.x) < h.y - std::fabs(q.y)) {
                q.x = std::copysign(h.x + r, q.x == 0.0f ? 1.0f : q.x); // centre inside: out the nearest side
            } else {
                q.y = std::copysign(h.y + r, q.y == 0.0f ? 1.0f : q.y);
            }
            p = b.ToWorld(q);
        }
        const glm::vec2 lo = m_min + glm::vec2(r), hi = m_max - glm::vec2(r);
        // An area narrower than the circle has lo above hi, which std::clamp does not allow, so
        // the centre goes to the middle.
        p.x = lo.x <= hi.x ? std::clamp(p.x, lo.x, hi.x) : 0.5f * (m_min.x + m_max.x);
        p.y = lo.y <= hi.y ? std::clamp(p.y, lo.y, hi.y) : 0.5f * (m_min.y + m_max.y);
    }
    return p;
}

bool PathField::Overlaps(const glm::vec2& position, float radius, float slack) const {
    for (const Placed& b : m_placed) {
        if (!b.Near(position, std::max(radius, 0.0f))) continue;
        const glm::vec2 q = b.ToLocal(position);
        const glm::vec2 d = q - glm::clamp(q, -b.halfExtents, b.halfExtents);
        const float reach = radius - slack;
        if (reach > 0.0f && glm::dot(d, d) < reach * reach) return true;
        // A centre inside a block counts even when the slack uses up the whole radius.
        if (std::fabs(q.x) < b.halfExtents.x && std::fabs(q.y) < b.halfExtents.y) return true;
    }
    return false;
}

} // namespace Engine::Steering
