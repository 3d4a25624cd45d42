/*
 * Init resolves the binding, the holder and the start colour once; Apply and Current then work
 * through them each step.
 */
#include "GameBase/Tool/Tween/BoundColorTweener.h"

#include "Engine/Core/Log.h"

#include <string>

namespace GameBase::Tool::Tween {

void BoundColorTweener::Init() {
    Tweener::Init();
    // Cleared first, so that a repeated Init which finds no holder does not leave Apply writing to
    // the earlier one.
    m_holder.Reset();
    m_binding = Binding();
    Engine::SceneObject* obj = TargetObject();
    if (!obj) return;
    // IsBound comes first because an unset binding holds null function pointers, and calling find
    // would crash.
    Engine::Component* holder = m_binding.IsBound() ? m_binding.find(*obj) : nullptr;
    if (!holder) {
        Engine::Log::Error(std::string("colour tween: '") + obj->Name() + "' has no " + HolderName());
        return;
    }
    m_holder = holder;
    m_start = m_binding.get(*holder);
}

void BoundColorTweener::Apply(const Engine::Color& color) {
    if (Engine::Component* holder = m_holder.Get()) m_binding.set(*holder, color);
}

Engine::Color BoundColorTweener::Current() const {
    if (Engine::Component* holder = m_holder.Get()) return m_binding.get(*holder);
    return m_start;
}

} // namespace GameBase::Tool::Tween
