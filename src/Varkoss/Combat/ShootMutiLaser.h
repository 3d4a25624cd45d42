#pragma once
#include "Engine/Core/Object.h"
#include "GameBase/Pool/PoolRef.h"
#include "Varkoss/Combat/Shoot.h"

#include <array>
#include <vector>

namespace Varkoss {

class ActorDock;
class LaserDock;

/// Type 4: up to three continuous lasers on the best targets within aimDistance (by target kind,
/// then distance; re-chosen twice a second), each burning atkRate × atkSpeed per second. The
/// dock faces the best one. Never ends a cycle.
class ShootMutiLaser : public Shoot {
public:
    static constexpr int LASER_COUNT = 3;
    static constexpr float SEARCH_INTERVAL = 0.5f;

    struct Slot {
        Engine::Ref<ActorDock> actor;
        float distance = 99999.0f;
        int priority = 99;
    };

    bool ShootOnce(bool isMain) override;
    void StopShoot() override;
    void Init(CreatureDock* dock) override;
    ~ShootMutiLaser() override;

    /// The slots, best target last.
    const std::array<Slot, LASER_COUNT>& Slots() const { return m_slots; }
    LaserDock* Laser(int index) const;
    /// Fills the slots from every other team now.
    void SearchTargets();

private:
    void Insert(ActorDock* actor, float distance, int priority);

    std::array<Slot, LASER_COUNT> m_slots;
    std::array<GameBase::PoolRef<LaserDock>, LASER_COUNT> m_lasers;
    std::vector<int> m_masks;
    float m_baseLength = 1.0f;
    float m_nextSearchTime = 0.0f;
};

} // namespace Varkoss
