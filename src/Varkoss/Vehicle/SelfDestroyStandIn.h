#pragma once
#include "Engine/Core/Object.h"

namespace Varkoss {

class CreatureDock;

/// Stand-in for the self-destruct skill of timed turrets until skills are built: on the dock's
/// "Dead" it deals `damage` to every enemy creature within `radius` of the turret.
class SelfDestroyStandIn {
public:
    /// World units and whole damage points; the timed turret's record may set them with its
    /// "Radius" and "Damage" parameters.
    float radius = 2.0f;
    int damage = 50;

    /// Registers OnDead for the dock's "Dead"; the dock must outlive this object's registration
    /// (the module holding it lives as long as the dock).
    void Init(CreatureDock& owner);
    void OnDead();

private:
    Engine::Ref<CreatureDock> m_owner;
};

} // namespace Varkoss
