#pragma once
#include "Varkoss/Entity/ActorDock.h"
#include "Varkoss/Entity/Module.h"
#include "Varkoss/Entity/RequireModuleAttribute.h"

#include <glm/glm.hpp>

namespace Varkoss {

class ActorSearchEnemyModule;

/// Turns its dock towards the search module's target: gradually at turnSpeed, or at once when
/// needTurn is false (target-shot weapons snap).
class ActorAimEnemyModule : public Module<ActorDock> {
public:
    static const RequireModuleAttribute RequireModules[1];

    explicit ActorAimEnemyModule(ActorDock& dock) : Module<ActorDock>(dock) {}

    /// True: turn at most turnSpeed per second; false: face the target in one frame.
    bool needTurn = true;
    /// Degrees per second.
    float turnSpeed = 360.0f;

    /// Rotates towards `direction` by at most turnSpeed × GameWorld::DeltaTime() degrees.
    void TurnToDir(const glm::vec3& direction);
    /// Sets the rotation so that up points along `direction` (ignored when it is zero).
    void FaceToDir(const glm::vec3& direction);

    void Awake() override;
    void Init(const InitParams& param) override;
    void Update() override;

private:
    ActorSearchEnemyModule* m_searchModule = nullptr;
};

} // namespace Varkoss
