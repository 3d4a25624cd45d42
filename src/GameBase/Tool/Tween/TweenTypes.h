#pragma once

namespace GameBase::Tool::Tween {

/// Registers the tween library's types (CurveAsset, TweenManager). Safe to call more than once.
void RegisterTweenTypes();

} // namespace GameBase::Tool::Tween
