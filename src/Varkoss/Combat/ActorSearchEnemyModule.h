#pragma once
#include "Engine/Core/Object.h"
#include "Varkoss/Entity/ActorDock.h"
#include "Varkoss/Entity/Module.h"

#include <array>
#include <cstdint>
#include <limits>

namespace Varkoss {

/// Finds the target of a shooter: twice a second it walks every other team's actors and keeps the
/// best one by the record's priority list of target kinds (ability codes), then by distance.
/// Plain distances, no physics queries, no allocation.
class ActorSearchEnemyModule : public Module<ActorDock> {
public:
    /// Most ability codes a record may list; further ones are ignored.
    static constexpr int MAX_MASKS = 8;

    explicit ActorSearchEnemyModule(ActorDock& dock) : Module<ActorDock>(dock) {}

    /// The target of the last search, or null. It may have moved out of range or died since.
    ActorDock* ClosestActor() const { return m_closestActor.Get(); }
    /// 2D distance to the target at the last search; +infinity when there is none.
    float CloestDis() const { return m_closestDis; }
    /// Bit mask of the target's own layer; the default mask (first ability's) without a target.
    int ClosestMask() const { return m_closestMask; }

    /// Runs one search now: updates CloestDis and ClosestMask and returns the best actor or null.
    ActorDock* SearchEnemy();

    /// Range limits, world units; maxDis ≤ 0 means unlimited. Set from the record by Init.
    float MaxDis() const { return m_maxDis; }
    float MinDis() const { return m_minDis; }
    void SetRange(float minDis, float maxDis) {
        m_minDis = minDis;
        m_maxDis = maxDis;
    }
    /// Layer masks in priority order (count 0: any actor, nearest first).
    int MaskCount() const { return m_maskCount; }
    int SearchMask(int index) const { return m_searchMask[static_cast<size_t>(index)]; }
    /// Replaces the priority list (ability codes as CreatureData::GetLayerOfAbility reads them).
    void SetAbilities(const int* codes, int count);
    /// Seconds between searches (0.5 after Init).
    float SearchDelay() const { return m_searchDelay; }
    /// Makes the next Update search at once.
    void SearchNow() { m_nextSearchTime = -std::numeric_limits<float>::infinity(); }

    /// Creature docks: limits and masks from the record; every dock: target cleared.
    void Init(const InitParams& param) override;
    /// Searches when the battle clock is past the next search time.
    void Update() override;

private:
    Engine::Ref<ActorDock> m_closestActor;
    float m_closestDis = std::numeric_limits<float>::infinity();
    int m_closestMask = 0;
    float m_searchDelay = 0.5f;
    float m_nextSearchTime = 0.0f;
    float m_maxDis = 0.0f;
    float m_minDis = 0.0f;
    std::array<int, MAX_MASKS> m_searchMask{};
    int m_maskCount = 0;
    int m_defaultMask = 0;
};

} // namespace Varkoss
