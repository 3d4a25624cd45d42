#pragma once
#include "Engine/Core/Object.h"
#include "Varkoss/Combat/BulletDock.h"
#include "Varkoss/Combat/BulletFlight.h"
#include "Varkoss/Entity/Module.h"

#include <glm/glm.hpp>

namespace Varkoss {

struct PathData;

/// Flies the bullet each physics step: straight along its up axis with a per-step acceleration
/// clamped to [minSpeed, maxSpeed], or along its record's path curve (sideways offset over time).
/// The steps come from BulletFlight, which the module joins while it is enabled.
class BulletMoveModule : public Module<BulletDock> {
public:
    explicit BulletMoveModule(BulletDock& dock) : Module<BulletDock>(dock) {}
    ~BulletMoveModule() override;

    /// Units per second.
    float Speed = 0.0f;

    /// Speed = the record's start speed.
    void ResetSpeed();
    /// One physics step of flight (straight or along the path).
    void MoveForward();
    /// MoveForward on the bullet's own transform, given by the caller that already holds it.
    void MoveForward(Engine::Transform& transform);
    /// Turns the bullet so its up axis points along `direction` (ignored when zero).
    void FaceToDir(const glm::vec3& direction);
    /// Speed += acceleration, clamped.
    void SpeedChange();
    /// The path flown, or null for a straight flight. Points into the path table.
    const PathData* Path() const { return m_path; }
    float MoveTime() const { return m_moveTime; }

    void Init(const InitParams& param) override;
    void OnModuleEnable() override;
    void OnEnable() override;
    void OnModuleDisable() override;

private:
    friend class BulletFlight;

    /// Leaves the flight list, if in it. The dock disables its modules before it goes (or its
    /// object does), and a module taken out without that is destroyed: both land it.
    void Land();

    // Read by every flight step, so beside Speed: the record's speed change, copied at Init.
    float m_acceleration = 0.0f;
    float m_minSpeed = 0.0f;
    float m_maxSpeed = 0.0f;
    const PathData* m_path = nullptr;
    int m_flightSlot = -1; ///< index in m_flight's list while flying
    glm::vec3 m_startPos{0.0f};
    float m_moveTime = 0.0f;
    Engine::Ref<BulletFlight> m_flight;
};

} // namespace Varkoss
