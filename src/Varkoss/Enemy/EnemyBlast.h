#pragma once
#include <glm/glm.hpp>

namespace Varkoss {

class EnemyDock;

/// The blast of a mine or a suicide bomb: every collider within `radius` on the layer
/// `targetLayer` whose creature has a health module takes the enemy's atkRate, once per collider
/// (a creature with several colliders in range is hurt once for each).
struct EnemyBlast {
    /// The layers the overlap looks at: 0 to 27.
    static constexpr unsigned QUERY_MASK = 0x0FFFFFFFu;

    /// Returns the number of hurts dealt.
    static int Blast(const EnemyDock& enemy, const glm::vec3& centre, float radius, int targetLayer);
};

} // namespace Varkoss
