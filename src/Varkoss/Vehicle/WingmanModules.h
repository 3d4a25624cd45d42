#pragma once
#include "Engine/Core/Object.h"
#include "GameBase/Pool/PoolRef.h"
#include "Varkoss/Entity/CreatureDock.h"
#include "Varkoss/Entity/Module.h"
#include "Varkoss/Entity/RequireModuleAttribute.h"
#include "Varkoss/Vehicle/WingmanDock.h"

#include <glm/glm.hpp>
#include <vector>

namespace Varkoss {

class ActorSearchEnemyModule;

/// On an owner whose record names "WingmanID" and "WingmanNum": spawns that many wingmen of
/// its team at each initialisation and returns them to the pool when the owner leaves play.
class CreatureWingmanModule : public Module<CreatureDock> {
public:
    explicit CreatureWingmanModule(CreatureDock& dock) : Module<CreatureDock>(dock) {}

    /// The wingmen of the current life; a reference reads null once its wingman is gone.
    std::vector<GameBase::PoolRef<WingmanDock>> wingmanList;

    void Init(const InitParams& param) override;
    void OnDisable() override;

private:
    void DespawnAll();
};

/// Trails the owner, drifting to a new spot within 2 units of it every one or two seconds.
class WingmanMoveModule : public Module<WingmanDock> {
public:
    static const RequireModuleAttribute RequireModules[1];
    /// Each physics step the wingman closes this share of the way to its spot.
    static constexpr float FOLLOW_RATE = 0.02f;
    static constexpr float OFFSET_RANGE = 2.0f;

    explicit WingmanMoveModule(WingmanDock& dock) : Module<WingmanDock>(dock) {}

    /// The actor to hover around (the owner); when it is gone the wingman stays where it is.
    Engine::Ref<ActorDock> FollowTarget;
    glm::vec3 Offset() const { return m_offset; }

    void Awake() override;
    void Init(const InitParams& param) override;
    void FixedUpdate() override;

private:
    ActorSearchEnemyModule* m_searchModule = nullptr;
    glm::vec3 m_offset{0.0f};
    float m_nextTime = 0.0f;
};

/// Names the actor the wingman belongs to; no behaviour of its own.
class WingmanControlModule : public Module<WingmanDock> {
public:
    explicit WingmanControlModule(WingmanDock& dock) : Module<WingmanDock>(dock) {}
    Engine::Ref<ActorDock> FollowActor;
};

} // namespace Varkoss
