#pragma once

namespace Engine {

/// Registers FrameAnimator and AnimatorController. Safe to call more than once.
void RegisterAnimationTypes();

} // namespace Engine
