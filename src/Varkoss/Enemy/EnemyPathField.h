#pragma once
#include "Engine/Steering/PathField.h"

#include <cstdint>

namespace Varkoss {

class ActorDock;

/// The enemies' way round the running battle's map: its open ground is the map's "BG" sprite,
/// its blocks the solid box colliders on the "StaticObstacle" layer within it (walls and
/// barriers) and within the obstacles placed on it that still stand (crates and barrels block;
/// barricades and mud do not, as enemies pass through them). Built when a map first shows up,
/// built again when a placed obstacle goes or comes back, aimed at the car as it moves, and
/// handed to the steering simulation, whose path-following agents then walk round the blocks
/// to the car.
/// Enemies that spawn beyond the map's edge walk in over it; once on open ground the walls
/// hold them in.
class EnemyPathField {
public:
    /// World units: the grid's cells, and the gap planned paths keep from a block (about an
    /// enemy's radius).
    static constexpr float CELL_SIZE = 0.5f;
    static constexpr float CLEARANCE = 0.5f;

    /// Once a frame (later calls in the same frame return at once): builds the field for a new
    /// map, drops it when there is none, and moves its goal to the car.
    static void Refresh();
    /// An obstacle placed on the running battle's map: its blocking colliders join the field
    /// while it is active. Placing it again (a pooled one reused) is harmless.
    static void AddObstacle(ActorDock& obstacle);
    /// How often the running battle's field has been built (a check for how cheap it stays).
    static uint32_t Builds();
    /// The field of the running battle, or null.
    static Engine::Steering::PathField* Field();
    /// Puts an enemy on open ground that overlaps a block back beside it, by its agent's radius
    /// (its circle collider's without one).
    static void HoldBack(ActorDock& enemy);
    /// The same for a circle of `radius` (per-frame callers that know it).
    static void HoldBack(ActorDock& enemy, float radius);
};

} // namespace Varkoss
