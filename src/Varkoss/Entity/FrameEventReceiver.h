#pragma once
#include "Engine/Animation/AnimationEventReceiver.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/Object.h"
#include "Varkoss/Entity/ActorDock.h"

#include <string_view>

namespace Varkoss {

/// Sits on an animated object and hands the frame events of its clips ("Shoot", "StopShoot",
/// "JumpStart", "JumpEnd") to an entity's message table, so behaviours and modules hear the
/// animation without knowing it.
class FrameEventReceiver : public Engine::Component, public Engine::IAnimationEventReceiver {
public:
    /// The entity whose dock receives the events; nothing is sent while it is unset.
    Engine::Ref<ActorDock> dock;

    /// dock.Call(eventName) when a dock is set.
    void CallEvent(std::string_view eventName);
    void OnAnimationEvent(std::string_view name) override { CallEvent(name); }

    template <class V> void VisitFields(V& v) { v("dock", dock); }
};

} // namespace Varkoss
