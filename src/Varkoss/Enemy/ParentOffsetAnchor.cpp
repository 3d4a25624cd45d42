#include "Varkoss/Enemy/ParentOffsetAnchor.h"

#include "Engine/Core/Prefetch.h"
#include "Engine/Core/SceneObject.h"

namespace Varkoss {

namespace {
/// `local` mapped to the world through `level` and its parents, one translate · rotate · scale
/// level at a time (the sums of Transform's own one-level path): no 4x4 matrix is built.
glm::vec3 ToWorld(const Engine::Transform* level, glm::vec3 local) {
    for (; level; level = level->Parent()) {
        const glm::mat3 r = glm::mat3_cast(level->localRotation);
        const glm::vec3 s = level->localScale;
        local = (r[0] * s.x * local.x + r[1] * s.y * local.y) + (r[2] * s.z * local.z + level->localPosition);
    }
    return local;
}
} // namespace

void ParentOffsetAnchor::PrefetchFor(Engine::FrameHook hook, int depth) const {
    if (hook != Engine::kLateUpdateHook) return;
    const Engine::Transform& self = GetTransform();
    if (depth == 0)
        Engine::PrefetchLines(&self, 2);
    else if (const Engine::Transform* parent = self.Parent())
        Engine::PrefetchLines(parent, 2);
}

void ParentOffsetAnchor::LateUpdate() {
    Engine::Transform& self = GetTransform();
    Engine::Transform* parent = self.Parent();
    if (!parent) return;
    // The child keeps its own height; only x and y follow the parent. Placing it back undoes
    // each level in turn (as SetPosition does) rather than inverting a matrix, so a zero scale
    // puts it at 0 on that axis instead of NaN.
    const glm::vec3 anchor = ToWorld(parent->Parent(), parent->localPosition);
    const float z = ToWorld(parent, self.localPosition).z;
    self.localPosition =
        parent->InverseTransformPoint(glm::vec3(anchor.x + offset.x, anchor.y + offset.y, z));
    if (keepLevel) self.SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

} // namespace Varkoss
