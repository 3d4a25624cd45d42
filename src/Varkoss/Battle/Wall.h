#pragma once
#include "Engine/Core/Component.h"

namespace Varkoss {

/// A boundary of the battlefield: swallows bullets (back to the battle pool) and enemies
/// (through the campaign mode's enemy despawn) that touch it.
class Wall : public Engine::Component {
public:
    /// The layer number of "Bullet"; looked up at Awake.
    int bulletLayer = -1;

    void Awake() override;
    void OnCollisionEnter(const Engine::Collision2D& collision) override;
    void OnTriggerEnter(Engine::Collider2D* other) override;

    template <class V> void VisitFields(V&) {}

private:
    void Swallow(Engine::SceneObject* obj);
};

} // namespace Varkoss
