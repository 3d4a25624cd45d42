#pragma once
#include "Engine/Core/Object.h"
#include "Engine/Core/SceneObject.h"
#include "Varkoss/Entity/ActorDock.h"
#include "Varkoss/Entity/Module.h"

namespace Varkoss {

/// One link of the towing chain. The head (no Previous) pulls the whole chain in its physics step:
/// each follower keeps its tailPos `axisLength` behind the tailPos in front and turns to point at
/// it; a follower that is closer is left in place (the chain bunches up instead of pushing).
class ActorDragModule : public Module<ActorDock> {
public:
    explicit ActorDragModule(ActorDock& dock) : Module<ActorDock>(dock) {}

    /// The link in front; null for the head.
    ActorDragModule* Previous = nullptr;
    /// The link behind; null for the last.
    ActorDragModule* Next = nullptr;
    /// Front hitch pin and rear hitch point markers (the car uses only tailPos).
    Engine::Ref<Engine::SceneObject> headPos;
    Engine::Ref<Engine::SceneObject> tailPos;
    /// Hitch distance, world units: kept between the leader's tailPos and this link's tailPos.
    float axisLength = 0.0f;

    /// Next = next, and next's Previous = this when next exists.
    void SetNext(ActorDragModule* next);
    /// Pulls the rest of the chain behind this link (nothing when disabled or without Next).
    void DragNext();
    /// Distance between headPos and tailPos, world units; 0 when either is missing.
    float GetAxisLength() const;
    /// The rear hitch point in world space (the dock's position without a tailPos marker).
    glm::vec3 TailPosition() const;

    void Init(const InitParams& param) override;
    void OnModuleEnable() override {}
    void FixedUpdate() override;
    /// Forgets both neighbours (and they forget this link), so a pooled link never drags or is
    /// dragged and no neighbour keeps a stale pointer.
    void OnDisable() override;
    void Destroy() override;

private:
    void Unhook();
};

} // namespace Varkoss
