#pragma once

namespace Varkoss {

/// The behaviour-node kinds an enemy template lists in its BehaviourComponent. Stored in
/// templates as numbers, so the numbers are fixed.
enum class BehaviourType : int {
    EnemyMoveBehaviour = 0,
    EnemyShootBehaviour = 1,
    EnemyJumpBehaviour = 2,
};

} // namespace Varkoss
