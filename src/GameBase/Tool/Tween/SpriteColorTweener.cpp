/*
 * Blends from the start colour to TargetColor with the curve value clamped, so 1.2 counts as 1 and
 * -0.1 as 0.
 */
#include "GameBase/Tool/Tween/SpriteColorTweener.h"

#include "GameBase/Tool/Tween/TweenBindings.h"

#include <algorithm>

namespace GameBase::Tool::Tween {

const ColorBinding& SpriteColorTweener::Binding() const {
    return TweenBindings::SpriteColor();
}

void SpriteColorTweener::Action(float factor) {
    if (!TargetObject()) return;
    Apply(Engine::Color::Lerp(StartColor(), TargetColor, std::clamp(Evaluate(factor), 0.0f, 1.0f)));
}

} // namespace GameBase::Tool::Tween
