#pragma once
#include "GameBase/Tool/Tween/BoundColorTweener.h"

namespace GameBase::Tool::Tween {

/// Tints the target's UI graphic (TweenBindings::UIColor); the colour stays between the start
/// and the target colour even when the curve overshoots.
class UIColorTweener : public BoundColorTweener {
public:
    Engine::Color TargetColor = Engine::Color::White();

protected:
    const ColorBinding& Binding() const override;
    const char* HolderName() const override { return "UI graphic"; }
    void Action(float factor) override;
};

} // namespace GameBase::Tool::Tween
