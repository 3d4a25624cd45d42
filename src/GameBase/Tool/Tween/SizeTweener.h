#pragma once
#include "Engine/Core/Object.h"
#include "GameBase/Tool/Tween/SizeBinding.h"
#include "GameBase/Tool/Tween/Tweener.h"

#include <glm/glm.hpp>

namespace GameBase::Tool::Tween {

/// Resizes the target: a component bound in TweenBindings::Size when the object has one,
/// otherwise its UI rectangle. A target with neither is logged at Init and left alone.
class SizeTweener : public Tweener {
public:
    glm::vec2 Size{0.0f};

    void Init() override;

protected:
    void Action(float factor) override;

private:
    glm::vec2 m_start{0.0f};
    SizeBinding m_binding;
    Engine::Ref<Engine::Component> m_holder;
    bool m_useHolder = false; ///< sized through the bound component, not the UI rectangle
};

} // namespace GameBase::Tool::Tween
