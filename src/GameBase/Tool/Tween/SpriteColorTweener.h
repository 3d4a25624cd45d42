#pragma once
#include "GameBase/Tool/Tween/BoundColorTweener.h"

namespace GameBase::Tool::Tween {

/// Tints the target's sprite renderer (TweenBindings::SpriteColor); the colour stays between
/// the start and the target colour even when the curve overshoots.
class SpriteColorTweener : public BoundColorTweener {
public:
    Engine::Color TargetColor = Engine::Color::White();

protected:
    const ColorBinding& Binding() const override;
    const char* HolderName() const override { return "sprite renderer"; }
    void Action(float factor) override;
};

} // namespace GameBase::Tool::Tween
