/*
 * Deals area damage in two passes: first it collects the health modules of matching creatures
 * inside the circle, then it hurts them.
 */
#include "Varkoss/Enemy/EnemyBlast.h"

#include "Engine/Core/RuntimeLocal.h"
#include "Engine/Physics/Collider2D.h"
#include "Engine/Physics/Physics2D.h"
#include "Varkoss/Combat/CreatureHealthModule.h"
#include "Varkoss/Enemy/EnemyDock.h"

#include <vector>

namespace Varkoss {
namespace {
struct BlastScratch {
    std::vector<Engine::Collider2D*> hits;
};
} // namespace

int EnemyBlast::Blast(const EnemyDock& enemy, const glm::vec3& centre, float radius, int targetLayer) {
    if (radius <= 0.0f) return 0;
    // Without a record each hurt is 0, but the hits are still counted in the result.
    const float amount = enemy.Data ? enemy.Data->atkRate : 0.0f;
    // This buffer is shared between blasts. A hurt that set off another Blast would refill it, so
    // it is not read once the hurts begin.
    auto& hits = Engine::RuntimeLocal<BlastScratch>::Get().hits;
    hits.clear();
    Engine::Physics2D::OverlapCircleAll(glm::vec2(centre), radius, QUERY_MASK, hits);
    // Copied out first: a hurt may kill, and a death may move colliders around.
    std::vector<CreatureHealthModule*> targets;
    for (Engine::Collider2D* collider : hits) {
        // The layer tested is that of the collider's own object, not of the creature found above
        // it.
        if (!collider || collider->GetSceneObject()->Layer() != targetLayer) continue;
        auto* creature = collider->GetSceneObject()->GetComponentInParent<CreatureDock>();
        if (!creature) continue;
        if (auto* health = creature->GetModule<CreatureHealthModule>()) targets.push_back(health);
    }
    for (CreatureHealthModule* health : targets)
        health->TakeHurt(amount, 1);
    return static_cast<int>(targets.size());
}

} // namespace Varkoss
