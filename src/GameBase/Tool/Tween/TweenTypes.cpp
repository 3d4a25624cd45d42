/*
 * Enters the tween library's two types in the engine's type registry under strings equal to their
 * class names.
 */
#include "GameBase/Tool/Tween/TweenTypes.h"

#include "Engine/Resources/TypeRegistry.h"
#include "GameBase/Tool/Tween/CurveAsset.h"
#include "GameBase/Tool/Tween/TweenManager.h"

namespace GameBase::Tool::Tween {

void RegisterTweenTypes() {
    Engine::TypeRegistry::Register<CurveAsset>("CurveAsset");
    Engine::TypeRegistry::Register<TweenManager>("TweenManager");
}

} // namespace GameBase::Tool::Tween
