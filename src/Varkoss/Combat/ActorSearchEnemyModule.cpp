/*
 * Chooses a shooter's target by scanning the mode's team lists on a timer of battle time. Init
 * loads range and priority masks from the creature's record, Update decides when to search, and
 * SearchEnemy does the scan and stores the distance and layer mask of its result. The actor itself
 * is stored by Update, so a direct call to SearchEnemy leaves ClosestActor as it was.
 */
#include "Varkoss/Combat/ActorSearchEnemyModule.h"

#include "Engine/Core/Prefetch.h"
#include "Engine/Core/Transform.h"
#include "Varkoss/Entity/CreatureDock.h"
#include "Varkoss/World/GameModeBase.h"
#include "Varkoss/World/GameWorld.h"
#include "Varkoss/World/SteerMath.h"

#include <vector>

namespace Varkoss {

void ActorSearchEnemyModule::SetAbilities(const int* codes, int count) {
    m_maskCount = 0;
    // Order is priority: the code at index 0 is preferred to the one at index 1.
    for (int i = 0; i < count && m_maskCount < MAX_MASKS; ++i)
        m_searchMask[static_cast<size_t>(m_maskCount++)] =
            static_cast<int>(CreatureData::GetLayerOfAbility(codes[i]));
    m_defaultMask = m_maskCount > 0 ? m_searchMask[0] : 0;
}

void ActorSearchEnemyModule::Init(const InitParams&) {
    // Other docks skip this block and keep the range and masks given through SetRange and
    // SetAbilities.
    if (auto* creature = dynamic_cast<CreatureDock*>(Dock())) {
        m_maxDis = 0.0f;
        m_minDis = 0.0f;
        // Cleared before the record is read, so a creature without one has no range limit and
        // accepts any layer.
        m_maskCount = 0;
        if (const CreatureData* data = creature->CData()) {
            m_maxDis = data->aimDistance;
            m_minDis = data->GetFloat("MinAimDistance", 0.0f);
            // The same reading of the codes as the shooting module's, so bullets and search agree.
            const std::vector<int> codes = data->AbilityCodes();
            SetAbilities(codes.data(), static_cast<int>(codes.size()));
        }
        m_defaultMask = m_maskCount > 0 ? m_searchMask[0] : 0;
    }
    m_searchDelay = 0.5f;
    m_closestActor.Reset();
    m_closestDis = std::numeric_limits<float>::infinity();
    m_closestMask = m_defaultMask;
    // Lies before any clock value, so the first Update searches at once.
    m_nextSearchTime = -std::numeric_limits<float>::infinity();
}

void ActorSearchEnemyModule::Update() {
    const float now = GameWorld::GameTime();
    if (now > m_nextSearchTime) {
        // An empty result replaces the old target too, so a lost target is not kept past the next
        // search.
        m_closestActor = Engine::Ref<ActorDock>(SearchEnemy());
        m_nextSearchTime = now + m_searchDelay;
    }
}

namespace {
// While actor k is judged, the reference at k + 12, the fields at k + 8 and the body at k + 4 are
// fetched ahead.
constexpr size_t kAskStep = 4;
} // namespace

ActorDock* ActorSearchEnemyModule::SearchEnemy() {
    ActorDock* best = nullptr;
    // Above any mask index, which is at most 7, so the first match wins.
    int bestPriority = 99;
    float bestDistance = std::numeric_limits<float>::max();

    GameModeBase* mode = GameWorld::HasController() ? GameWorld::Mode() : nullptr;
    if (mode) {
        const ActorDock* self = Dock();
        const int ownTeam = self->TeamID;
        const glm::vec3 ownPos = GetTransform().Position();
        for (const auto& [team, actors] : mode->TeamDict) {
            if (team == ownTeam) continue;
            // Thousands of enemies lie all over the heap: ask for later ones ahead, in stages,
            // each once what the one before asked for is in (the reference, then the enemy's
            // fields, then its body).
            const size_t n = actors.size();
            for (size_t k = 0; k < n; ++k) {
                if (k + 3 * kAskStep < n) actors[k + 3 * kAskStep].Prefetch();
                if (k + 2 * kAskStep < n)
                    if (const ActorDock* next = actors[k + 2 * kAskStep].Get()) {
                        Engine::PrefetchLines(&next->body);
                        Engine::PrefetchLines(&next->GetTransform());
                        Engine::PrefetchLines(next->GetSceneObject());
                    }
                if (k + kAskStep < n)
                    if (const ActorDock* next = actors[k + kAskStep].Get()) next->body.Prefetch();
                ActorDock* actor = actors[k].Get();
                if (!actor) continue;
                const Engine::SceneObject* body = actor->body.Get();
                // An actor whose body is missing or inactive is no target.
                if (!body || !body->ActiveInHierarchy()) continue;
                const float d = SteerMath::PlaneDistance(actor->GetTransform().Position(), ownPos);
                // Both ends are exclusive: with limits 2 and 10, a distance of exactly 2 or 10 is
                // rejected. Without a maximum the minimum is not applied either.
                if (m_maxDis > 0.0f && !(m_minDis < d && d < m_maxDis)) continue;
                if (m_maskCount > 0) {
                    // The layer is that of the actor's own object, not of its body; layer 9 gives
                    // bit 512. The first mask holding the bit sets the priority, and an actor in
                    // no mask is skipped.
                    const int layerBit = 1 << actor->GetSceneObject()->Layer();
                    int g = 0;
                    while (g < m_maskCount && (m_searchMask[static_cast<size_t>(g)] & layerBit) == 0)
                        ++g;
                    if (g == m_maskCount) continue;
                    // Priority goes before distance: a match at index 0 and 9 units away beats one
                    // at index 1 and 2 units away. Distance decides only between equal indices.
                    if (g < bestPriority || (g == bestPriority && d < bestDistance)) {
                        best = actor;
                        bestPriority = g;
                        bestDistance = d;
                    }
                } else if (d < bestDistance) {
                    best = actor;
                    bestDistance = d;
                }
            }
        }
    }

    if (best) {
        m_closestMask = 1 << best->GetSceneObject()->Layer();
        m_closestDis = bestDistance;
    } else {
        m_closestMask = m_defaultMask;
        m_closestDis = std::numeric_limits<float>::infinity();
    }
    return best;
}

} // namespace Varkoss
