#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Object.h"
#include "GameBase/Tool/Tween/Tweener.h"

#include <functional>
#include <type_traits>

namespace GameBase::Tool::Tween {

/// Calls TweenAction(component, curve value) each frame: a tween of anything a component holds.
/// It ends silently, like a gone target, when the component is destroyed.
template <class T> class ActionTweener : public Tweener {
    static_assert(std::is_base_of_v<Engine::Component, T>, "ActionTweener animates a component");

public:
    std::function<void(T&, float)> TweenAction;

    /// The component to animate; when none is given Init takes the target's first T.
    void SetComponent(T* component) { m_component = component; }
    T* Component() const { return m_component.Get(); }

    void Init() override {
        Tweener::Init();
        if (!m_component)
            if (Engine::SceneObject* obj = TargetObject()) m_component = obj->template GetComponent<T>();
    }

protected:
    bool HasTarget() const override { return Tweener::HasTarget() && m_component; }
    void Action(float factor) override {
        T* component = m_component.Get();
        if (component && TargetObject() && TweenAction) TweenAction(*component, Evaluate(factor));
    }

private:
    Engine::Ref<T> m_component;
};

} // namespace GameBase::Tool::Tween
