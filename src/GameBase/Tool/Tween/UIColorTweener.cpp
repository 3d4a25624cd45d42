/*
 * Blends a UI graphic's colour from its start colour to the target colour as the tween's factor
 * moves.
 */
#include "GameBase/Tool/Tween/UIColorTweener.h"

#include "GameBase/Tool/Tween/TweenBindings.h"

#include <algorithm>

namespace GameBase::Tool::Tween {

const ColorBinding& UIColorTweener::Binding() const {
    return TweenBindings::UIColor();
}

void UIColorTweener::Action(float factor) {
    // FinishNow calls Action without checking for a target, so a stopped tween can arrive here
    // with none.
    if (!TargetObject()) return;
    Apply(Engine::Color::Lerp(StartColor(), TargetColor, std::clamp(Evaluate(factor), 0.0f, 1.0f)));
}

} // namespace GameBase::Tool::Tween
