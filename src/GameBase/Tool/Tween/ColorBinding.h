#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Math/Color.h"

#include <functional>

namespace GameBase::Tool::Tween {

/// How colour tweens reach a colour held by a component (a sprite renderer, a UI image or
/// graphic) without this library knowing those classes. Plain function pointers: bound once at
/// start-up, called per frame without allocating.
struct ColorBinding {
    /// The component on `obj` that holds the colour, or null.
    Engine::Component* (*find)(const Engine::SceneObject& obj) = nullptr;
    Engine::Color (*get)(const Engine::Component& holder) = nullptr;
    void (*set)(Engine::Component& holder, const Engine::Color& color) = nullptr;

    bool IsBound() const { return find && get && set; }

    /// A binding for component type T through its member functions, e.g.
    ///   ColorBinding::Of<Engine::SpriteRenderer, &SpriteRenderer::GetColor, &SpriteRenderer::SetColor>()
    template <class T, auto Get, auto Set> static ColorBinding Of() {
        return {[](const Engine::SceneObject& obj) -> Engine::Component* { return obj.GetComponent<T>(); },
                [](const Engine::Component& c) -> Engine::Color {
                    return std::invoke(Get, static_cast<const T&>(c));
                },
                [](Engine::Component& c, const Engine::Color& color) {
                    std::invoke(Set, static_cast<T&>(c), color);
                }};
    }
};

} // namespace GameBase::Tool::Tween
