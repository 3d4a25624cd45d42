#pragma once
#include "Engine/Core/Object.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Varkoss/Combat/BulletDock.h"

namespace Varkoss {

/// A beam: its `body` is stretched along local y by the shot patterns; LaserHit marks the far end
/// (and, stretched thin, serves as the warning line). Lives in the pool for the whole battle.
class LaserDock : public BulletDock {
public:
    Engine::Ref<Engine::SceneObject> LaserHit;
    Engine::Ref<Engine::SpriteRenderer> bodySprite;
    /// Length of the beam body at scale 1, world units.
    float bodyBaseLength = 1.0f;

    /// Shows or hides the beam body.
    void SetBodyActive(bool active);
    /// Shows or hides the end marker.
    void SetHitActive(bool active);
    /// Stretches the body from the dock's origin over `length` units (scale y, centred at length / 2).
    void Stretch(float length);

    template <class V> void VisitFields(V& v) {
        BulletDock::VisitFields(v);
        v("LaserHit", LaserHit);
        v("bodySprite", bodySprite);
        v("bodyBaseLength", bodyBaseLength);
    }
};

} // namespace Varkoss
