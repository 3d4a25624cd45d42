#pragma once
#include "Engine/Core/Object.h"
#include "Engine/Math/Color.h"
#include "GameBase/Tool/Tween/ColorBinding.h"
#include "GameBase/Tool/Tween/Tweener.h"

namespace GameBase::Tool::Tween {

/// Base of the tweeners that drive a colour through a ColorBinding: finds the holder on the
/// target at Init and keeps its colour then as the start. Without a holder it logs once and the
/// tween runs its time and callback without effect.
class BoundColorTweener : public Tweener {
public:
    void Init() override;

protected:
    /// The binding to use, read at Init.
    virtual const ColorBinding& Binding() const = 0;
    /// What is missing, for the log ("sprite renderer").
    virtual const char* HolderName() const = 0;
    /// Writes `color` to the holder if it still exists.
    void Apply(const Engine::Color& color);
    /// The holder's colour now (the start colour when it has gone).
    Engine::Color Current() const;
    const Engine::Color& StartColor() const { return m_start; }

private:
    ColorBinding m_binding;
    Engine::Ref<Engine::Component> m_holder;
    Engine::Color m_start;
};

} // namespace GameBase::Tool::Tween
