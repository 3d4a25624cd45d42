#pragma once
#include "Engine/Core/Lifetime.h"
#include "Engine/Core/Prefetch.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Engine {

/// Base of scene objects and components: identity and the lifetime that weak references watch.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint64_t InstanceId() const { return m_instanceId; }
    bool IsAlive() const { return m_life->IsAlive(); }
    /// Held by the object and every Ref to it; reads dead once the object is destroyed.
    const LifePtr& Life() const { return m_life; }

protected:
    void MarkDead() { m_life->Kill(); }

private:
    LifePtr m_life;
    uint64_t m_instanceId;
};

/// A weak reference to a scene object or component: reads as null once its target is destroyed.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : m_ptr(target), m_life(target ? target->Life() : nullptr) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const { return m_life.IsAlive() ? m_ptr : nullptr; }
    /// Asks for the target's first line and its life ahead of a Get, alive or not (a prefetch
    /// of a freed address only costs a line): for walks over many references.
    void Prefetch() const {
        PrefetchLines(m_ptr);
        PrefetchLines(m_life.get());
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }
    void Reset() {
        m_ptr = nullptr;
        m_life.reset();
    }

private:
    T* m_ptr = nullptr;
    LifePtr m_life;
};

/// True when the pointer is non-null and its object has not been destroyed.
inline bool IsValid(const Object* obj) {
    return obj && obj->IsAlive();
}

} // namespace Engine
