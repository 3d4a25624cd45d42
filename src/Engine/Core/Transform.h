#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Engine {

class SceneObject;

/// Position, rotation and scale of a scene object relative to its parent. World values are
/// computed through the parent chain on each call (hierarchies here are shallow): the local
/// fields are written directly everywhere, so nothing is cached that a write could make stale.
/// A point mapped through one level skips building LocalToWorld's matrix but sums as its product
/// would; points come back level by level (translate, rotate, scale undone in turn).
class Transform {
public:
    explicit Transform(SceneObject* owner) : m_owner(owner) {}
    virtual ~Transform() = default;

    SceneObject* GetSceneObject() const { return m_owner; }
    Transform* Parent() const { return m_parent; }

    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale{1.0f};

    glm::vec3 Position() const { return m_parent ? m_parent->TransformPoint(localPosition) : localPosition; }
    void SetPosition(const glm::vec3& world);
    glm::quat Rotation() const { return m_parent ? m_parent->Rotation() * localRotation : localRotation; }
    void SetRotation(const glm::quat& world);
    glm::vec3 LossyScale() const;

    /// Rotation about the screen normal in degrees, in (-180, 180].
    float EulerZ() const;
    void SetEulerZ(float degrees);
    float LocalEulerZ() const;
    void SetLocalEulerZ(float degrees);

    glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }
    glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
    void SetUp(const glm::vec3& up);

    /// Rotates by `degrees` about `axis` in world space.
    void Rotate(const glm::vec3& axis, float degrees);
    /// Rotates about the world point `point` and the world axis `axis` by `degrees`.
    void RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees);
    void Translate(const glm::vec3& worldDelta) { SetPosition(Position() + worldDelta); }

    glm::mat4 LocalToWorld() const;
    glm::mat4 WorldToLocal() const { return glm::inverse(LocalToWorld()); }
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    /// The inverse of TransformPoint. Along an axis scaled to zero anywhere up the chain the
    /// local coordinate is lost; it reads 0 there rather than the matrix inverse's inf or NaN.
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const { return Rotation() * local; }

    virtual bool IsRect() const { return false; }

private:
    friend class SceneObject;
    friend class Runtime;
    SceneObject* m_owner;
    /// The parent object's transform, kept by the scene as objects are made, moved and given a
    /// rect transform: world values walk the chain without reading the objects themselves.
    Transform* m_parent = nullptr;
};

} // namespace Engine
