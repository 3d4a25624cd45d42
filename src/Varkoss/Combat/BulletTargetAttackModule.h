#pragma once
#include "Engine/Core/SceneObject.h"
#include "GameBase/Pool/PoolRef.h"
#include "Varkoss/Combat/BulletDock.h"
#include "Varkoss/Entity/Module.h"

#include <glm/glm.hpp>
#include <vector>

namespace Engine {
class Collider2D;
}

namespace Varkoss {

struct PathData;

/// A lobbed shell: flies from where it was fired to a marked ground point in distance / speed
/// seconds along its path curve, bent to a random side, then explodes over the marker's radius,
/// hurting every creature of another team there (whatever the target mask).
class BulletTargetAttackModule : public Module<BulletDock> {
public:
    explicit BulletTargetAttackModule(BulletDock& dock) : Module<BulletDock>(dock) {}

    /// Aims the shell at a world point and spawns its target marker there.
    void SetTargetPos(const glm::vec3& target);
    /// The blast: hit damage to every creature of another team under the marker's circle.
    void MakeDamage();

    const glm::vec3& TargetPos() const { return m_targetPos; }
    /// The flight time, seconds (distance / speed).
    float FlightTime() const;
    float MoveTime() const { return m_moveTime; }
    /// The marker while the shell flies, else null.
    Engine::SceneObject* TargetVFX() const { return m_targetVFX.Get(); }

    void Init(const InitParams& param) override;
    void FixedUpdate() override;
    void OnDisable() override;

private:
    void DespawnMarker();

    glm::vec3 m_targetPos{0.0f};
    glm::vec3 m_startPos{0.0f};
    glm::vec3 m_startToEndDir{0.0f, 1.0f, 0.0f};
    glm::vec3 m_crossDir{1.0f, 0.0f, 0.0f};
    float m_dis = 0.0f;
    const PathData* m_path = nullptr;
    float m_moveTime = 0.0f;
    bool m_hasTarget = false;
    float m_blastRadius = 0.0f;
    GameBase::PoolRef<Engine::SceneObject> m_targetVFX;
    std::vector<Engine::Collider2D*> m_overlaps;
};

} // namespace Varkoss
