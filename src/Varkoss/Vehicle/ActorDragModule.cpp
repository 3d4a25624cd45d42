/*
 * Moves a towed chain of modules linked through Next and Previous. FixedUpdate runs on each link,
 * but only the one without a Previous goes on into DragNext, which walks to the back and places
 * each follower from its leader's already moved tail. Init must have filled the markers and
 * axisLength first, and Unhook takes a link out when it is disabled or destroyed.
 */
#include "Varkoss/Vehicle/ActorDragModule.h"

#include "Engine/Core/Transform.h"
#include "Varkoss/Vehicle/CarDock.h"
#include "Varkoss/Vehicle/TurretDock.h"
#include "Varkoss/World/SteerMath.h"

namespace Varkoss {

void ActorDragModule::SetNext(ActorDragModule* next) {
    Next = next;
    if (next) next->Previous = this;
}

float ActorDragModule::GetAxisLength() const {
    const Engine::SceneObject* head = headPos.Get();
    const Engine::SceneObject* tail = tailPos.Get();
    if (!head || !tail) return 0.0f;
    return glm::distance(head->GetTransform().Position(), tail->GetTransform().Position());
}

glm::vec3 ActorDragModule::TailPosition() const {
    if (const Engine::SceneObject* tail = tailPos.Get()) return tail->GetTransform().Position();
    return GetTransform().Position();
}

void ActorDragModule::Init(const InitParams&) {
    if (auto* car = dynamic_cast<CarDock*>(Dock())) {
        tailPos = car->tailPos;
    } else if (auto* turret = dynamic_cast<TurretDock*>(Dock())) {
        headPos = turret->headPos;
        tailPos = turret->tailPos;
        // Needs both markers set, so it comes after them; the car's branch leaves axisLength alone
        // because the head is never pulled.
        axisLength = GetAxisLength();
    }
}

void ActorDragModule::FixedUpdate() {
    if (!Previous) DragNext();
}

void ActorDragModule::DragNext() {
    // Walk the chain front to back in one pass; a loop would not end, so it is bounded by a step count.
    ActorDragModule* link = this;
    for (int guard = 0; guard < 4096 && link && link->Enable() && link->Next; ++guard) {
        ActorDragModule* next = link->Next;
        const glm::vec3 leaderTail = link->TailPosition();
        const glm::vec3 nextTail = next->TailPosition();
        glm::vec3 v = leaderTail - nextTail;
        v.z = 0.0f;
        const float d = glm::length(v);
        Engine::Transform& nextTransform = next->GetTransform();
        if (d > next->axisLength && d > 0.0f) {
            // With axisLength 2, a leader tail at (0, 5) and a follower tail at (0, 0), d is 5,
            // the target is (0, 3) and the follower moves by (0, 3).
            const glm::vec3 target = leaderTail - v / d * next->axisLength;
            glm::vec3 delta = target - nextTail;
            delta.z = 0.0f;
            nextTransform.Translate(delta);
        }
        if (d > 1e-6f) {
            const Engine::SceneObject* tail = next->tailPos.Get();
            const glm::vec3 axis = tail ? tail->GetTransform().Forward() : nextTransform.Forward();
            // v was measured before the move but still points at the leader, since the move ran
            // along v.
            const float angle = SteerMath::SignedAngle(nextTransform.Up(), v, axis);
            // Turning about the freshly read tail keeps the spacing just set; turning about the
            // dock's own position would shift the tail.
            nextTransform.RotateAround(next->TailPosition(), axis, angle);
        }
        link = next;
    }
}

void ActorDragModule::OnDisable() {
    Unhook();
}

void ActorDragModule::Destroy() {
    Unhook();
}

void ActorDragModule::Unhook() {
    // Neighbours that still name this link would keep a pointer to a pooled or freed module.
    if (Previous && Previous->Next == this) Previous->Next = nullptr;
    if (Next && Next->Previous == this) Next->Previous = nullptr;
    Previous = nullptr;
    Next = nullptr;
}

} // namespace Varkoss
