#pragma once
#include "GameBase/Tool/Tween/BoundColorTweener.h"

namespace GameBase::Tool::Tween {

/// Fades the target's UI image (TweenBindings::ImageColor): only alpha moves, unclamped;
/// r, g and b are read from the image each frame so a tint running beside it is kept.
class TransparentTweener : public BoundColorTweener {
public:
    float EndVal = 1.0f;

protected:
    const ColorBinding& Binding() const override;
    const char* HolderName() const override { return "UI image"; }
    void Action(float factor) override;
};

} // namespace GameBase::Tool::Tween
