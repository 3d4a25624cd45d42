#pragma once
#include "Engine/Core/Object.h"
#include "Engine/Render/ParticleEmitter.h"
#include "Varkoss/Entity/Module.h"
#include "Varkoss/Entity/SlowSources.h"

#include <glm/glm.hpp>

namespace Engine {
struct Collision2D;
} // namespace Engine

namespace Varkoss {

class CarDock;
class CollisionHandler2D;

/// Drives the car: always forward along its heading, turned by the player at the record's
/// turnSpeed, faster while rushing (paid in energy each frame), slower while not under control.
/// Slides along static obstacles (pushed out and turned away 10° per physics step, never steered
/// into them) and shoves enemies out of its circle. A rush streams the template's trail.
class CarMoveModule : public Module<CarDock> {
public:
    /// The child of the car's template whose particle emitter is the rush trail.
    static constexpr const char* RUSH_TRAIL = "RushTrail";

    explicit CarMoveModule(CarDock& dock) : Module<CarDock>(dock) {}
    /// Whether the rush trail is streaming (false for a template without one).
    bool IsTrailShown() const { return m_trail && m_trail->IsPlaying(); }

    /// Speed in world units per second: base + rush.
    float Speed() const { return m_baseSpeed + m_speedChange; }
    /// Slowing obstacles under the car (mud, wire): each halves the distance it drives.
    SlowSources& Slows() { return m_slows; }
    float BaseSpeed() const { return m_baseSpeed; }
    bool IsRush() const { return m_isRush; }
    bool IsControl() const { return m_isControl; }
    /// Direction of travel; the car's up direction after every turn.
    glm::vec3 MoveDir() const { return m_moveDir; }
    void SetMoveDir(const glm::vec3& dir) { m_moveDir = dir; }
    /// Static-obstacle contacts in progress.
    int TouchCount() const { return m_touchCount; }
    /// Last wall push-out: from the mean contact point towards the car, length m_radius.
    glm::vec3 WallNormal() const { return m_wallNormalVec; }
    /// Radius of the car's circle collider, world units.
    float Radius() const { return m_radius; }

    /// Starts a rush: adds rushSpeedRate × base speed once; repeated calls change nothing.
    void Rush();
    /// Ends a rush: takes the same amount off again; nothing when not rushing.
    void EndRush();
    /// Speed back to the base speed, rush flag cleared.
    void ResetSpeed();
    void SetControl() { m_isControl = true; }
    void SetUncontrol() { m_isControl = false; }
    /// Turns towards `direction` by at most turnSpeed × DeltaTime degrees; a direction more than 90°
    /// from the wall normal is ignored while touching a wall. A zero direction is ignored.
    void TurnToDir(const glm::vec3& direction);

    // Contact reports of the car's collider, from its CollisionHandler2D while this module is
    // enabled (wall and enemy pushes only while the battle runs).
    void OnCollisionEnter(const Engine::Collision2D& collision);
    void OnCollisionStay(const Engine::Collision2D& collision);
    void OnCollisionExit(const Engine::Collision2D& collision);

    void Init(const InitParams& param) override;
    void Update() override;
    void FixedUpdate() override;
    /// Subscribes to the car's contact relay (CollisionHandler2D), when it has one.
    void OnModuleEnable() override;
    void OnModuleDisable() override;

private:
    void SlideAlongWall(const Engine::Collision2D& collision);
    void ShoveEnemy(const Engine::Collision2D& collision);
    void Subscribe(bool on);

    glm::vec3 m_moveDir{0.0f, 1.0f, 0.0f};
    Engine::Ref<CollisionHandler2D> Handler;
    int m_obstacleLayer = -1;
    int m_enemyLayer = -1;
    float m_radius = 0.5f;
    int m_touchCount = 0;
    glm::vec3 m_wallNormalVec{0.0f};
    float m_baseSpeed = 0.0f;
    float m_speedChange = 0.0f;
    float m_rushAdd = 0.0f; ///< what the running rush added, taken off exactly by EndRush
    bool m_isRush = false;
    bool m_isControl = true;
    SlowSources m_slows;
    /// The template's "RushTrail" emitter, when it has one: it streams while the rush lasts.
    Engine::Ref<Engine::ParticleEmitter> m_trail;
    void ShowTrail(bool on);
};

} // namespace Varkoss
