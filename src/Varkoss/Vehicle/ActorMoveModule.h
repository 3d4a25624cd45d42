#pragma once
#include "Varkoss/Data/CreatureData.h"
#include "Varkoss/Entity/ActorDock.h"
#include "Varkoss/Entity/Module.h"

#include <glm/glm.hpp>
#include <memory>

namespace Varkoss {

/// Plain forward movement: each physics step the dock moves along its up direction at Speed.
class ActorMoveModule : public Module<ActorDock> {
public:
    explicit ActorMoveModule(ActorDock& dock) : Module<ActorDock>(dock) {}

    /// World units per second.
    float Speed = 0.0f;
    /// The record that gives the base speed; null when the dock was initialised without one.
    std::shared_ptr<CreatureData> CData;

    /// Takes params[0] as the creature record (none if it is not one); Speed = its moveSpeed.
    void Init(const InitParams& param) override;
    /// Speed = CData.moveSpeed (0 without a record).
    void ResetSpeed();
    void ChangeSpeed(float speed) { Speed = speed; }
    /// Position += up × GameWorld::FixedDeltaTime() × Speed.
    void MoveForward();
    /// Sets the rotation about z so that up points along `direction` (ignored when it is zero).
    void FaceToDir(const glm::vec3& direction);

    void FixedUpdate() override { MoveForward(); }
};

} // namespace Varkoss
