#pragma once
#include "Engine/Core/Component.h"
#include "Varkoss/World/LevelKeeper.h"

#include <glm/glm.hpp>

namespace Varkoss {

/// Keeps a child at a fixed world offset from its parent however the parent turns: an enemy's
/// health bar stays above it, a flier's shadow stays on the sun's side. With keepLevel the child
/// also keeps no world rotation (a bar stays horizontal). Runs after the frame's movement.
class ParentOffsetAnchor : public Engine::Component, public LevelKeeper {
public:
    /// World units from the parent's position.
    glm::vec2 offset{0.0f};
    bool keepLevel = false;

    ParentOffsetAnchor() { AskAheadInWalks(); }

    void LateUpdate() override;
    /// Its own transform, then the parent's: a crowd's bars are placed one after the other.
    void PrefetchFor(Engine::FrameHook hook, int depth) const override;
    bool KeepsLevel() const override { return keepLevel; }

    template <class V> void VisitFields(V& v) {
        v("offset", offset);
        v("keepLevel", keepLevel);
    }
};

} // namespace Varkoss
