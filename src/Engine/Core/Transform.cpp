#include "Engine/Core/Transform.h"

#include "Engine/Core/SceneObject.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace Engine {

glm::mat4 Transform::LocalToWorld() const {
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition) * glm::mat4_cast(localRotation) *
                      glm::scale(glm::mat4(1.0f), localScale);
    if (Transform* parent = Parent()) return parent->LocalToWorld() * local;
    return local;
}

void Transform::SetPosition(const glm::vec3& world) {
    if (Transform* parent = Parent())
        localPosition = parent->InverseTransformPoint(world);
    else
        localPosition = world;
}

void Transform::SetRotation(const glm::quat& world) {
    if (Transform* parent = Parent())
        // The conjugate, not the inverse: normalising drops the length either would divide out.
        localRotation = glm::normalize(glm::conjugate(parent->Rotation()) * world);
    else
        localRotation = glm::normalize(world);
}

glm::vec3 Transform::LossyScale() const {
    if (Transform* parent = Parent()) return parent->LossyScale() * localScale;
    return localScale;
}

namespace {
float ZDegrees(const glm::quat& q) {
    // Angle of the rotated x axis in the plane: exact for rotations about z alone.
    glm::vec3 right = q * glm::vec3(1, 0, 0);
    return glm::degrees(std::atan2(right.y, right.x));
}
glm::quat ZRotation(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1));
}
} // namespace

float Transform::EulerZ() const {
    return ZDegrees(Rotation());
}
void Transform::SetEulerZ(float degrees) {
    SetRotation(ZRotation(degrees));
}
float Transform::LocalEulerZ() const {
    return ZDegrees(localRotation);
}
void Transform::SetLocalEulerZ(float degrees) {
    localRotation = ZRotation(degrees);
}

void Transform::SetUp(const glm::vec3& up) {
    glm::vec2 dir(up.x, up.y);
    if (glm::dot(dir, dir) < 1e-12f) return;
    SetEulerZ(glm::degrees(std::atan2(-dir.x, dir.y)));
}

void Transform::Rotate(const glm::vec3& axis, float degrees) {
    SetRotation(glm::angleAxis(glm::radians(degrees), glm::normalize(axis)) * Rotation());
}

void Transform::RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees) {
    glm::quat q = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    SetPosition(point + q * (Position() - point));
    SetRotation(q * Rotation());
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    // Deeper chains multiply their matrices, as they always have: points must land on the very
    // same floats, or a seeded battle would play out differently.
    if (m_parent) return glm::vec3(LocalToWorld() * glm::vec4(local, 1.0f));
    // One level (the parent of most objects is a root): the same sums as the matrix product
    // translate · rotate · scale applied to (local, 1), in the same order, without building it.
    const glm::mat3 r = glm::mat3_cast(localRotation);
    const glm::vec3 c0 = r[0] * localScale.x, c1 = r[1] * localScale.y, c2 = r[2] * localScale.z;
    return (c0 * local.x + c1 * local.y) + (c2 * local.z + localPosition);
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    // The root's level comes off first: each level undone is translate, then rotate, then scale.
    const glm::vec3 p = m_parent ? m_parent->InverseTransformPoint(world) : world;
    const glm::vec3 unrotated = glm::conjugate(localRotation) * (p - localPosition);
    glm::vec3 out;
    for (int i = 0; i < 3; ++i)
        out[i] = localScale[i] != 0.0f ? unrotated[i] / localScale[i] : 0.0f;
    return out;
}

} // namespace Engine
