#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Object.h"
#include "Engine/Core/SceneObject.h"

namespace Varkoss {

/// Drops an object's shadow away from the battle's sun: after each frame the shadow sits at the
/// object's position minus the controller's SimulatedSunPos (x, y) × height.
class ShadowHandler2D : public Engine::Component {
public:
    /// The shadow sprite's object.
    Engine::Ref<Engine::SceneObject> shadow;
    /// How high the object stands above the ground, world units.
    float height = 0.0f;

    void LateUpdate() override;

    template <class V> void VisitFields(V& v) {
        v("shadow", shadow);
        v("height", height);
    }
};

} // namespace Varkoss
