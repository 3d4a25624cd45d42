/*
 * Fades alpha alone: each step rereads the current colour, so changes to red, green and blue made
 * during the tween survive.
 */
#include "GameBase/Tool/Tween/TransparentTweener.h"

#include "GameBase/Tool/Tween/TweenBindings.h"

namespace GameBase::Tool::Tween {

const ColorBinding& TransparentTweener::Binding() const {
    return TweenBindings::ImageColor();
}

void TransparentTweener::Action(float factor) {
    if (!TargetObject()) return;
    Engine::Color color = Current();
    const float start = StartColor().a;
    // Alpha is measured from the start value, not the current one, which already includes earlier
    // steps.
    color.a = start + (EndVal - start) * Evaluate(factor);
    Apply(color);
}

} // namespace GameBase::Tool::Tween
