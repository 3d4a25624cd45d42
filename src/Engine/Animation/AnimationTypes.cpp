/*
 * Ties two string names to the animation classes, so the type registry can find each class by its
 * name.
 */
#include "Engine/Animation/AnimationTypes.h"

#include "Engine/Animation/AnimatorController.h"
#include "Engine/Animation/FrameAnimator.h"
#include "Engine/Resources/Resources.h"
#include "Engine/Resources/TypeRegistry.h"

namespace Engine {

void RegisterAnimationTypes() {
    TypeRegistry::Register<FrameAnimator>("FrameAnimator");
    TypeRegistry::Register<AnimatorController>("AnimatorController");
}

} // namespace Engine
