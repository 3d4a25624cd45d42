#pragma once
#include "Engine/Core/Object.h"
#include "Varkoss/Combat/BulletDock.h"
#include "Varkoss/Entity/Module.h"

#include <glm/glm.hpp>

namespace Varkoss {

struct PathData;

/// Flies the bullet each physics step: straight along its up axis with a per-step acceleration
/// clamped to [minSpeed, maxSpeed], or along its record's path curve (sideways offset over time).
class BulletMoveModule : public Module<BulletDock> {
public:
    explicit BulletMoveModule(BulletDock& dock) : Module<BulletDock>(dock) {}

    /// Units per second.
    float Speed = 0.0f;

    /// Speed = the record's start speed.
    void ResetSpeed();
    /// One physics step of flight (straight or along the path).
    void MoveForward();
    /// Turns the bullet so its up axis points along `direction` (ignored when zero).
    void FaceToDir(const glm::vec3& direction);
    /// Speed += acceleration, clamped.
    void SpeedChange();
    /// The path flown, or null for a straight flight. Points into the path table.
    const PathData* Path() const { return m_path; }
    float MoveTime() const { return m_moveTime; }

    void Init(const InitParams& param) override;
    void FixedUpdate() override;

private:
    const PathData* m_path = nullptr;
    glm::vec3 m_startPos{0.0f};
    float m_moveTime = 0.0f;
};

} // namespace Varkoss
