#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/SceneObject.h"

#include <functional>
#include <glm/glm.hpp>

namespace GameBase::Tool::Tween {

/// How size tweens reach a size held by a component (a sliced sprite renderer, say). Objects
/// without such a component are sized through their UI rectangle.
struct SizeBinding {
    /// The component on `obj` that holds the size, or null.
    Engine::Component* (*find)(const Engine::SceneObject& obj) = nullptr;
    glm::vec2 (*get)(const Engine::Component& holder) = nullptr;
    void (*set)(Engine::Component& holder, const glm::vec2& size) = nullptr;

    bool IsBound() const { return find && get && set; }

    /// A binding for component type T through its member functions (see ColorBinding::Of).
    template <class T, auto Get, auto Set> static SizeBinding Of() {
        return {
            [](const Engine::SceneObject& obj) -> Engine::Component* { return obj.GetComponent<T>(); },
            [](const Engine::Component& c) -> glm::vec2 {
                return std::invoke(Get, static_cast<const T&>(c));
            },
            [](Engine::Component& c, const glm::vec2& size) { std::invoke(Set, static_cast<T&>(c), size); }};
    }
};

} // namespace GameBase::Tool::Tween
