#pragma once
#include <atomic>
#include <cmath>
#include <cstdint>
#include <glm/glm.hpp>
#include <mutex>
#include <vector>

namespace Engine::Steering {

/// The way round the blocks of a walled area to one goal, for agents that cannot walk through
/// walls. A grid of square cells covers the area; cells within `clearance` of a block are shut;
/// each open cell knows its walking distance to the goal's cell (8 ways, no cutting corners),
/// recomputed only when the goal enters another cell. An agent that sees its target goes
/// straight at it; one behind a block follows the distances, heading for the farthest cell a
/// few steps down the way that it can see. PushOut keeps a circle that is in the area out of
/// the blocks and inside the area; one still outside (arriving from beyond the edge) is left
/// alone until its centre is in. Built and moved on the main thread; its queries may be asked
/// from several threads at once. Allocates only when built.
class PathField {
public:
    /// A block: a rectangle turned by `angleDeg` about its centre.
    struct Box {
        glm::vec2 center{0.0f};
        glm::vec2 halfExtents{0.0f};
        float angleDeg = 0.0f;
    };

    /// The area [min, max] cut into cells of `cellSize` (at most MAX_CELLS: larger cells when
    /// needed), the blocks, and the gap kept from them when planning.
    void Build(const glm::vec2& min, const glm::vec2& max, float cellSize, std::vector<Box> boxes,
               float clearance);
    void Clear();
    bool IsBuilt() const { return m_columns > 0; }
    /// Whether `p` lies in the area (edges included).
    bool Contains(const glm::vec2& p) const;

    /// Moves the goal. The distances follow it once it has gone GOAL_SLACK cells or more from
    /// where they were last computed, and only when next asked for (a frame in which no agent
    /// is behind a block computes nothing).
    void SetGoal(const glm::vec2& goal);
    bool HasGoal() const { return m_hasGoal; }
    /// How often the distances were computed since the field was built.
    uint32_t Recomputes() const { return m_recomputes; }

    /// Unit heading for an agent at `position` bound for `target`: straight when no block
    /// (grown by the clearance) stands between them or the agent is outside the area, else down
    /// the field towards the goal.
    /// Zero when there is nowhere to go.
    glm::vec2 Direction(const glm::vec2& position, const glm::vec2& target) const;
    /// Whether the segment a→b misses every block grown by `grow`.
    bool IsClear(const glm::vec2& a, const glm::vec2& b, float grow) const;
    /// `position` of a circle of `radius` whose centre is in the area, pushed out of every block it
    /// overlaps and kept inside the area; any other position unchanged.
    glm::vec2 PushOut(const glm::vec2& position, float radius) const;
    /// Whether a circle at `position` overlaps a block by more than `slack`.
    bool Overlaps(const glm::vec2& position, float radius, float slack = 0.0f) const;

    const std::vector<Box>& Boxes() const { return m_boxes; }
    glm::vec2 Min() const { return m_min; }
    glm::vec2 Max() const { return m_max; }
    float CellSize() const { return m_cell; }
    /// Walking distance from the cell holding `position` to the goal; negative when shut or cut off.
    float DistanceAt(const glm::vec2& position) const;

    static constexpr int MAX_CELLS = 1 << 16;
    /// Cells walked down the field when looking for the farthest one in sight.
    static constexpr int LOOK_AHEAD = 8;
    /// Cells the goal may stray from the computed one before the distances are computed again.
    static constexpr int GOAL_SLACK = 2;

private:
    int CellOf(const glm::vec2& p) const;
    glm::vec2 CentreOf(int cell) const;
    /// Computes the distances if the goal has moved on since they were.
    void Fresh() const;
    void Recompute() const;
    /// The open neighbour of `cell` nearest the goal, or -1.
    int Downhill(int cell) const;
    /// Calls `visit(next, step)` for each open neighbour of `cell` (eight ways, never across a
    /// block's corner), `step` in cells.
    template <class Visit> void ForEachStep(int cell, Visit&& visit) const;

    /// A block ready for tests: its turn, and the half size of its world-aligned bounds.
    struct Placed {
        glm::vec2 center;
        glm::vec2 halfExtents;
        float cosA, sinA;
        glm::vec2 reach;
        glm::vec2 ToLocal(const glm::vec2& p) const {
            const glm::vec2 d = p - center;
            return {cosA * d.x + sinA * d.y, -sinA * d.x + cosA * d.y};
        }
        glm::vec2 ToWorld(const glm::vec2& q) const {
            return center + glm::vec2(cosA * q.x - sinA * q.y, sinA * q.x + cosA * q.y);
        }
        /// Whether a point `margin` or nearer could touch it, by its bounds (a quick reject).
        bool Near(const glm::vec2& p, float margin) const {
            return std::fabs(p.x - center.x) <= reach.x + margin &&
                   std::fabs(p.y - center.y) <= reach.y + margin;
        }
    };

    glm::vec2 m_min{0.0f}, m_max{0.0f};
    float m_cell = 1.0f;
    float m_clearance = 0.0f;
    int m_columns = 0, m_rows = 0;
    std::vector<Box> m_boxes;
    std::vector<Placed> m_placed;
    std::vector<uint8_t> m_shut;
    // Computed on demand by the const queries.
    mutable std::vector<float> m_distance;
    mutable std::vector<std::pair<float, int>> m_heap;
    mutable int m_goalCell = -1; ///< the cell the distances lead to
    /// Whether the distances wait to be computed, asked from several threads at once; a copy
    /// of the field gets its own lock.
    struct Staleness {
        std::atomic<bool> dirty{false};
        std::mutex lock;
        Staleness() = default;
        Staleness(const Staleness& other) : dirty(other.dirty.load()) {}
        Staleness& operator=(const Staleness& other) {
            dirty = other.dirty.load();
            return *this;
        }
    };
    mutable Staleness m_stale;
    mutable uint32_t m_recomputes = 0;
    glm::vec2 m_goal{0.0f};
    int m_wantedCell = -1; ///< the goal's cell now
    bool m_hasGoal = false;
};

} // namespace Engine::Steering
