#pragma once
#include "Varkoss/Entity/Module.h"
#include "Varkoss/Obstacle/ObstacleDock.h"

#include "Engine/Core/Object.h"

#include <memory>
#include <vector>

namespace Engine {
class Collider2D;
class SceneObject;
struct Collision2D;
} // namespace Engine

namespace Varkoss {

class CollisionHandler2D;

/// What running into an obstacle does: a creature takes the obstacle's atkRate once per contact,
/// and with slowDownRate above 0 its forward speed is halved until the contact ends (two
/// obstacles at once: a quarter). That is the plain forward mover's speed, an enemy's steering
/// speed and the car's driving speed; fliers (layer "AirEnemy") are not slowed. Contacts during
/// a pause do nothing.
class ObstacleCollideModule : public Module<ObstacleDock> {
public:
    explicit ObstacleCollideModule(ObstacleDock& dock) : Module<ObstacleDock>(dock) {}

    std::shared_ptr<ObstacleData> Data;
    CollisionHandler2D* Handler = nullptr;

    void Awake() override;
    void Init(const InitParams& param) override;
    void OnModuleEnable() override;
    void OnModuleDisable() override;

    /// The reports, also reachable for a trigger collider (mud, wire).
    void OnContactBegin(Engine::SceneObject* other);
    void OnContactEnd(Engine::SceneObject* other);

private:
    void OnCollisionEnter(const Engine::Collision2D& collision);
    void OnCollisionExit(const Engine::Collision2D& collision);
    void OnTriggerEnter(Engine::Collider2D* other);
    void OnTriggerExit(Engine::Collider2D* other);

    /// The enemies and the car this obstacle is slowing now.
    std::vector<Engine::Ref<CreatureDock>> m_slowed;
};

} // namespace Varkoss
