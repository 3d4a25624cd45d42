#pragma once
#include "Varkoss/Combat/BulletDock.h"
#include "Varkoss/Entity/Module.h"
#include "Varkoss/Entity/RequireModuleAttribute.h"

#include <glm/glm.hpp>

namespace Varkoss {

class ActorSearchEnemyModule;

/// Homing: for trackTime seconds after launch the bullet turns towards its search module's target
/// by at most rotSpeed degrees per second; then it flies straight.
class BulletTrackModule : public Module<BulletDock> {
public:
    static const RequireModuleAttribute RequireModules[1];

    explicit BulletTrackModule(BulletDock& dock) : Module<BulletDock>(dock) {}

    /// Seconds of homing so far.
    float time = 0.0f;

    /// Turns towards `direction` by at most rotSpeed × DeltaTime degrees.
    void TurnToDir(const glm::vec3& direction);
    /// Points the up axis along `direction` at once.
    void FaceToDir(const glm::vec3& direction);

    void Awake() override;
    void Init(const InitParams& param) override;
    void FixedUpdate() override;

private:
    ActorSearchEnemyModule* m_searchModule = nullptr;
};

} // namespace Varkoss
