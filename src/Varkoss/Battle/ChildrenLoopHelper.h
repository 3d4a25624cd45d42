#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Object.h"
#include "Engine/Core/SceneObject.h"

#include <vector>

namespace Varkoss {

/// Endless vertical scenery: keeps the strip's sprite children in a bottom-to-top loop, moving the
/// lowest above the highest (or the reverse) once it has left the visible area, as the reference
/// point GameController.ViewPos moves.
class ChildrenLoopHelper : public Engine::Component {
public:
    bool VerticleLoop = false;

    /// Collects the children that carry a sprite, sorted by local y ascending.
    void Awake() override;
    void Update() override;

    /// The sprites, bottom to top.
    const std::vector<Engine::Ref<Engine::SceneObject>>& SpriteList() const { return m_spriteList; }

    template <class V> void VisitFields(V& v) { v("VerticleLoop", VerticleLoop); }

private:
    /// Height of a child's sprite in world units (0 without one).
    static float SpriteHeight(Engine::SceneObject& obj);

    std::vector<Engine::Ref<Engine::SceneObject>> m_spriteList;
    float m_tempHeight = 0.0f;
};

} // namespace Varkoss
